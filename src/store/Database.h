#pragma once

// One open connection to the station history, its schema brought to the current version.
// An older database is upgraded when it is opened; a newer one is refused, naming both
// versions. SQLite runs in WAL mode with a busy timeout, so that a window and a skzctl job can
// write at the same time; on PostgreSQL many machines may write at once. Every statement
// binds its values as parameters.

#include "store/DatabaseLocation.h"
#include "store/OpenError.h"
#include "store/StoreError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace skz::store {

// The schema this program writes. Version 1 had no station names and no rejected count or
// archiving period in the reads; version 2 no hash of an imported file's content; version 3
// had no sweep queue.
inline constexpr int HISTORY_SCHEMA_VERSION = 5;
// How long a SQLite writer waits for another one before the write fails.
inline constexpr int SQLITE_BUSY_TIMEOUT_MS = 5000;

class Database {
public:
    struct Opened;
    // Called with the connection as soon as it is open, before its set-up and migration.
    using Connected = std::function<void(const QSqlDatabase&)>;
    // Opens (creating a SQLite file and its folder when missing) and migrates.
    static Opened Open(const DatabaseLocation& location, const Connected& connected = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlDatabase& Sql() { return db_; }
    bool IsPostgres() const { return postgres_; }
    const DatabaseLocation& Location() const { return location_; }

    // A write transaction; on SQLite it takes the write lock at once (BEGIN IMMEDIATE) so
    // that two writers wait for each other instead of failing.
    bool Begin();
    bool Commit();
    void Rollback();
    // The error of the last Begin, Commit or open that failed.
    const QSqlError& LastError() const { return lastError_; }
    // How long a SQLite write waits for another writer before it fails as busy.
    void SetBusyTimeout(int milliseconds);

private:
    Database(const QSqlDatabase& db, const DatabaseLocation& location, QString connection);
    bool Execute(const QString& statement);

    QSqlDatabase db_;
    DatabaseLocation location_;
    QString connection_;
    bool postgres_ = false;
    QSqlError lastError_;
};

// The statement prepared with its values bound in order and run, forward only; false when it
// failed (StatementError tells why).
bool RunStatement(QSqlQuery& query, const QString& sql, const QVariantList& values);
// The prepared statement run again with these values bound in order; false when it failed.
bool ExecutePrepared(QSqlQuery& query, const QVariantList& values);
// The error's text, never empty.
QString ErrorText(const QSqlError& error);
// Why a statement that failed did: the database's words, or the connection lost before it
// when the statement has no error of its own.
StoreError StatementError(const QSqlQuery& query);
// Why a query that ran broke off before its end; no fault when it ran to its end.
StoreError QueryError(const QSqlQuery& query);
// Another writer held the database (SQLite's busy or locked) past the busy timeout.
bool IsBusy(const QSqlError& error);

struct Database::Opened {
    std::unique_ptr<Database> db;
    OpenError error; // why it could not be opened; no fault when db is set
};

// The version of the schema in an open database (0 when it has none yet).
int SchemaVersion(Database& db);

} // namespace skz::store
