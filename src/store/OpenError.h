#pragma once

// Why the station history could not be opened, or why its location names no usable database:
// the fault, with the facts beside it that a face needs to word it. An address is kept as it
// was given with every password masked; a location as Describe gives it. Neither ever holds a
// password. The history composes no sentence of its own: each face words the fault.

#include <QString>

namespace skz::store {

enum class OpenFault {
    None,
    ForeignScheme,      // where: the address; scheme: the scheme it names instead
    PasswordInAddress,  // where: the address
    NotPostgresAddress, // where: the address, not postgresql://user@host[:port]/name
    NotTcpPort,         // port: as written in the address
    NoPostgresClient,   // this build has no PostgreSQL client
    NoDatabaseNamed,    // the address is empty
    PresetsUnreadable,  // where: the presets file; detail: the reader's words
    FolderNotCreated,   // where: the SQLite file's folder
    NoSqlDriver,        // where: the location; package: the Debian package with the driver
    NotOpenable,        // where: the location; detail: the database's words
    NotMigrated,        // where: the location; version: the one sought; detail: the database's
    NewerSchema,        // where: the location; version: the database's; known: this program's
};

struct OpenError {
    OpenFault fault = OpenFault::None;
    QString where;
    QString detail;
    QString scheme;
    QString port;
    QString package;
    int version = 0;
    int known = 0;

    bool Failed() const { return fault != OpenFault::None; }
};

// `fault` at `where`, with `detail` (the database's or a reader's words) where there are any.
inline OpenError OpenFailure(OpenFault fault, const QString& where = {},
                             const QString& detail = {}) {
    OpenError error;
    error.fault = fault;
    error.where = where;
    error.detail = detail;
    return error;
}

} // namespace skz::store
