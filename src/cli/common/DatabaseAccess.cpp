/*
 * Finds and opens the station history a command works on, reads archive files and replaces output
 * files, and words whatever goes wrong for the user. Faults arrive from the store and report code
 * as enumerators with details, and become English sentences only here. OpenDatabase prints its
 * problem itself and returns null, while the file functions hand the text back for the caller to
 * report. StoreProblem builds on OpenProblem, and DatabaseReadProblem on StoreProblem, so a
 * wording is changed in one place for all three.
 */
#include "cli/common/DatabaseAccess.h"

#include "proto/text/EscapedText.h"
#include "store/DatabaseAt.h"

#include <QFile>
#include <QSaveFile>

namespace skz::cli {

store::LocationChoice DatabaseLocationOf(const Invocation& invocation) {
    // Without --db the choice is made from an empty text.
    return store::ChooseDatabaseLocation(QString::fromStdString(invocation.Value("db")));
}

std::unique_ptr<store::Database> OpenDatabase(const Invocation& invocation,
                                              const Console& console) {
    store::Database::Opened opened = store::OpenDatabaseAt(DatabaseLocationOf(invocation));
    // The reason is already printed when the caller sees null, so the caller needs only to choose
    // its exit status.
    if (!opened.db) {
        console.Error(OpenProblem(opened.error));
    }
    // The move has to be written out: `db` is a member of a local, which a return does not move
    // from by itself, and a unique_ptr cannot be copied.
    return std::move(opened.db);
}

std::string OpenProblem(const store::OpenError& error) {
    // As given, not Quoted: a Windows path keeps its single backslashes.
    const auto quoted = [](const QString& text) { return "\"" + text.toStdString() + "\""; };
    const std::string where = quoted(error.where);
    const std::string detail = error.detail.toStdString();
    // There is no default case, so a compiler that warns of unhandled enumerators points here when
    // a fault is added.
    switch (error.fault) {
    case store::OpenFault::ForeignScheme:
        return where +
               ": the history is a SQLite file or a postgresql://user@host[:port]/name "
               "database, not " +
               error.scheme.toStdString() + "://";
    case store::OpenFault::PasswordInAddress:
        return where + ": a PostgreSQL password is never taken from the database address: put "
                       "it in ~/.pgpass or PGPASSWORD";
    case store::OpenFault::NotPostgresAddress:
        return where + " is not postgresql://user@host[:port]/name";
    case store::OpenFault::NotTcpPort:
        return "port " + error.port.toStdString() + " is not a TCP port";
    case store::OpenFault::NoPostgresClient:
        return "this Windows build has no PostgreSQL client: Debian ships no libpq for "
               "MinGW-w64; use a SQLite file";
    case store::OpenFault::NoDatabaseNamed:
        return "no database named";
    case store::OpenFault::PresetsUnreadable:
        return "cannot read " + where + ": " + detail;
    case store::OpenFault::FolderNotCreated:
        return "cannot create the folder " + where;
    case store::OpenFault::NoSqlDriver:
        return "no Qt SQL driver for " + where + " (install " + error.package.toStdString() + ")";
    case store::OpenFault::NotOpenable:
        return "cannot open the history database " + where + ": " + detail;
    case store::OpenFault::NotMigrated:
        return "cannot bring the history database " + where + " to schema version " +
               std::to_string(error.version) + ": " + detail;
    case store::OpenFault::NewerSchema:
        return "the history database " + where + " has schema version " +
               std::to_string(error.version) + ", newer than version " +
               std::to_string(error.known) + " that this program knows; use a newer program";
    case store::OpenFault::None:
        // No fault gives an empty text, so the result also tells whether there was a problem.
        break;
    }
    return {};
}

std::string StoreProblem(const store::StoreError& error) {
    switch (error.fault) {
    case store::StoreFault::UnknownStation:
        return "the history holds no station " + error.station.toStdString() +
               "; skzctl history lists the stations it holds";
    case store::StoreFault::ConnectionLost:
        return "the connection to the history database is lost";
    case store::StoreFault::NotOpened:
        return OpenProblem(error.opening);
    case store::StoreFault::QueueFull:
        // `limit` changes its unit with the fault: a number of records here, seconds under
        // NoAnswer, where 30 reads "within 30 s".
        return "more than " + std::to_string(error.limit) + " records waited for the database";
    case store::StoreFault::NoAnswer:
        return "the database did not answer within " + std::to_string(error.limit) + " s";
    // These carry no wording of their own: the detail text is passed on as it is, and may be
    // empty.
    case store::StoreFault::QueryFailed:
    case store::StoreFault::None:
        break;
    }
    return error.detail.toStdString();
}

std::string DatabaseReadProblem(const store::StoreError& error) {
    // An unknown station means that the read itself worked, so "cannot read the history" would
    // mislead; a lost connection does get that prefix.
    if (error.fault == store::StoreFault::UnknownStation) {
        return StoreProblem(error);
    }
    return "cannot read the history: " + StoreProblem(error);
}

FileText ReadArchiveFile(const std::string& path) {
    report::ArchiveFileBytes read = report::ReadArchiveFileBytes(QString::fromStdString(path));
    FileText text;
    if (read.fault == report::ArchiveFileFault::None) {
        text.bytes = std::move(read.bytes);
    } else {
        // ArchiveFileProblem returns a non-empty text for each fault, so a caller can tell failure
        // by `error`. Empty `bytes` are no such sign, since they may also come from a file that
        // was read.
        text.error = ArchiveFileProblem(read.fault, path, read.reason);
    }
    return text;
}

std::string ArchiveFileProblem(report::ArchiveFileFault fault, const std::string& path,
                               const QString& reason) {
    switch (fault) {
    case report::ArchiveFileFault::Missing:
    case report::ArchiveFileFault::Unreadable:
        return "cannot read " + Quoted(path) + ": " + reason.toStdString();
    case report::ArchiveFileFault::TooLarge:
        return Quoted(path) + " is too large to be an archive file";
    // Fault None is for a caller that did read the file but found no records in it; `reason` is
    // used only when the file could not be read.
    case report::ArchiveFileFault::None:
        break;
    }
    return Quoted(path) + " holds no archive records";
}

std::string WriteWholeFile(const std::string& path, const std::string& bytes) {
    QSaveFile file(QString::fromStdString(path));
    const auto size = static_cast<qint64>(bytes.size());
    // QSaveFile writes to a temporary file that takes the target's place at commit. The order
    // matters: a failed open or a short write skips the commit, and the file that was there before
    // stays untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
        !file.commit()) {
        return "cannot write " + Quoted(path) + ": " + file.errorString().toStdString();
    }
    return {};
}

} // namespace skz::cli
