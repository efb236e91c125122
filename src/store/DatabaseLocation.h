#pragma once

// Where the station history lives: a SQLite file (the default, in the user's data folder) or
// a PostgreSQL database shared by a team, named postgresql://user@host[:port]/name. A
// password never comes from here: the PostgreSQL client's own password file (~/.pgpass) or
// its environment (PGPASSWORD) supplies it.

#include "store/OpenError.h"

#include <QString>

namespace skz::store {

struct DatabaseLocation {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    QString file; // SQLite
    // PostgreSQL; a host beginning with '/' is the folder of the server's socket.
    QString user;
    QString host;
    int port = 0; // 0: the client's default
    QString database;

    // The location as a person reads it, never with a password.
    QString Describe() const;
};

struct LocationChoice {
    DatabaseLocation location;
    OpenError error; // why the text names no usable database; no fault when it does
};

// A postgresql:// (or postgres://) address, its parts perhaps percent-encoded (%2Ftmp%2Fpg
// for a socket folder), or a file path. Any other scheme:// is refused, and so is any
// address with a password in it. A build without a PostgreSQL client refuses a PostgreSQL
// address (NoPostgresClient).
LocationChoice ParseDatabaseLocation(const QString& text);

// The text with every password in it replaced by ***, for any message that shows it.
QString MaskedAddress(const QString& text);

// skz-remote/history.sqlite in the user's data folder: $XDG_DATA_HOME (~/.local/share/…
// when it is not set) on Linux, the local application data folder on Windows.
QString DefaultDatabaseFile();

// The database to use: `option` (--db) when given, else Database= of section HISTORY of the
// presets file when it names one, else the default file.
LocationChoice ChooseDatabaseLocation(const QString& option, const QString& presetFile);
// The same with "Preset.ini" of the working folder, as the programs find it.
LocationChoice ChooseDatabaseLocation(const QString& option = {});

} // namespace skz::store
