#include "store/Database.h"

#include "store/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <utility>

namespace skz::store {

namespace {

// Taken by every migration on PostgreSQL, so that two machines opening a new database at the
// same moment do not both create its tables.
constexpr qint64 MIGRATION_LOCK = 0x534B5A0016;
constexpr unsigned long SQLITE_SET_UP_RETRY_MS = 20;

// Qt keeps its connections by name, and adding a name again replaces the connection that had it.
// The atomic counter gives skz-history-0, skz-history-1 and so on, also when several threads open
// databases at once.
QString NewConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("skz-history-%1").arg(counter.fetch_add(1));
}

QSqlDatabase Configure(const DatabaseLocation& location, const QString& connection) {
    if (location.kind == DatabaseLocation::Kind::PostgreSQL) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setUserName(location.user);
        if (!location.host.isEmpty()) {
            db.setHostName(location.host);
        }
        if (location.port != 0) {
            db.setPort(location.port);
        }
        db.setDatabaseName(location.database);
        // A server that does not answer must not hold anything up for long: the connection is
        // given up after 5 s, a link that stops carrying (keepalives, data unacknowledged
        // for 15 s) fails, and no statement runs longer than 30 s.
        db.setConnectOptions(
            QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=10;"
                           "keepalives_interval=5;keepalives_count=3;tcp_user_timeout=15000;"
                           "options='-c statement_timeout=30000'"));
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(location.file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SQLITE_BUSY_TIMEOUT_MS));
    return db;
}

} // namespace

QString ErrorText(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

// QSqlQuery::next() returns false at the end of the rows and on a failure alike; the query's last
// error tells the two apart, so it is asked after the loop.
StoreError QueryError(const QSqlQuery& query) {
    if (query.lastError().isValid()) {
        return QueryFailedError(ErrorText(query.lastError()));
    }
    return {};
}

bool RunStatement(QSqlQuery& query, const QString& sql, const QVariantList& values) {
    // Has to come before prepare, as Qt requires; the rows can then be read once, from first to
    // last.
    query.setForwardOnly(true);
    return query.prepare(sql) && ExecutePrepared(query, values);
}

bool ExecutePrepared(QSqlQuery& query, const QVariantList& values) {
    int position = 0;
    for (const auto& value : values) {
        query.bindValue(position++, value);
    }
    return query.exec();
}

StoreError StatementError(const QSqlQuery& query) {
    if (StoreError error = QueryError(query); error.Failed()) {
        return error;
    }
    // To be asked only about a statement that failed: after a success this would report a lost
    // connection.
    return FaultError(StoreFault::ConnectionLost);
}

// PostgreSQL's codes have five characters, so its errors do not match here.
bool IsBusy(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

Database::Database(const QSqlDatabase& db, const DatabaseLocation& location, QString connection)
    : db_(db), location_(location), connection_(std::move(connection)),
      postgres_(location.kind == DatabaseLocation::Kind::PostgreSQL) {}

// removeDatabase expects no user of the connection to be left, so db_ is replaced by an empty one
// first. Queries made on this connection must be gone before the Database is.
Database::~Database() {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

// A success leaves an earlier error in place, so LastError says something only right after a call
// that returned false.
bool Database::Execute(const QString& statement) {
    QSqlQuery query(db_);
    if (query.exec(statement)) {
        return true;
    }
    lastError_ = query.lastError();
    return false;
}

bool Database::Begin() {
    return Execute(postgres_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

bool Database::Commit() {
    return Execute(QStringLiteral("COMMIT"));
}

void Database::Rollback() {
    Execute(QStringLiteral("ROLLBACK"));
}

void Database::SetBusyTimeout(int milliseconds) {
    if (!postgres_) {
        Execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
    }
}

// Gives -1 when the version table is there but cannot be read. MAX returns a row even for an empty
// table; its NULL then reads as 0.
int SchemaVersion(Database& db) {
    if (!db.Sql().tables().contains(QStringLiteral("schema_version"))) {
        return 0;
    }
    QSqlQuery query(db.Sql());
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !query.next()) {
        return -1;
    }
    return query.value(0).toInt();
}

namespace {

// No fault when the database is at the current version now.
OpenError Migrate(Database& db) {
    if (SchemaVersion(db) == HISTORY_SCHEMA_VERSION) {
        return {};
    }
    QSqlQuery query(db.Sql());
    auto failed = [&](const QSqlError& error) {
        db.Rollback();
        OpenError why =
            OpenFailure(OpenFault::NotMigrated, db.Location().Describe(), ErrorText(error));
        why.version = HISTORY_SCHEMA_VERSION;
        return why;
    };
    if (!db.Begin()) {
        return failed(db.LastError());
    }
    if (db.IsPostgres()) {
        // The lock belongs to the transaction: commit or rollback releases it, so there is no
        // unlock. SQLite needs no such step, since its BEGIN IMMEDIATE already keeps other writers
        // out.
        query.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        query.addBindValue(MIGRATION_LOCK);
        if (!query.exec()) {
            return failed(query.lastError());
        }
    }
    // Read again under the lock: another program may have migrated meanwhile.
    const int found = SchemaVersion(db);
    if (found < 0) {
        return failed(db.Sql().lastError());
    }
    if (found > HISTORY_SCHEMA_VERSION) {
        db.Rollback();
        OpenError newer = OpenFailure(OpenFault::NewerSchema, db.Location().Describe());
        newer.version = found;
        newer.known = HISTORY_SCHEMA_VERSION;
        return newer;
    }
    for (int version = found + 1; version <= HISTORY_SCHEMA_VERSION; ++version) {
        for (const QString& statement : MigrationTo(version, db.IsPostgres())) {
            if (!query.exec(statement)) {
                return failed(query.lastError());
            }
        }
        // UPDATE changes only rows that exist, so the statements for version 1 must leave a row in
        // schema_version.
        query.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
        query.addBindValue(version);
        if (!query.exec()) {
            return failed(query.lastError());
        }
    }
    if (!db.Commit()) {
        return failed(db.LastError());
    }
    return {};
}

// The database's words when the set-up failed; empty when it ran.
QString SqliteSetUp(Database& db) {
    QSqlQuery query(db.Sql());
    // Switching a new file to WAL answers "locked" at once, without the busy wait, while
    // another connection (a sweep's other modem) opens the same file: it is tried again.
    QElapsedTimer waited;
    waited.start();
    // The journal mode stays with the file, but synchronous and foreign_keys hold for one
    // connection only and are set at each opening.
    for (const auto* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
        while (!query.exec(QString::fromLatin1(pragma))) {
            if (!IsBusy(query.lastError()) || waited.hasExpired(SQLITE_BUSY_TIMEOUT_MS)) {
                return ErrorText(query.lastError());
            }
            QThread::msleep(SQLITE_SET_UP_RETRY_MS);
        }
    }
    return {};
}

} // namespace

Database::Opened Database::Open(const DatabaseLocation& location, const Connected& connected) {
    Opened opened;
    if (location.kind == DatabaseLocation::Kind::SQLite) {
        const QString folder = QFileInfo(location.file).absolutePath();
        if (!QDir().mkpath(folder)) {
            opened.error = OpenFailure(OpenFault::FolderNotCreated, folder);
            return opened;
        }
    }
    const QString connection = NewConnectionName();
    // From here on an early return destroys db, which closes the connection and removes its name.
    std::unique_ptr<Database> db(
        new Database(Configure(location, connection), location, connection));
    if (!db->Sql().isValid()) {
        opened.error = OpenFailure(OpenFault::NoSqlDriver, location.Describe());
        opened.error.package = db->IsPostgres() ? QStringLiteral("libqt6sql6-psql")
                                                : QStringLiteral("libqt6sql6-sqlite");
        return opened;
    }
    const auto notOpenable = [&location](const QString& words) {
        return OpenFailure(OpenFault::NotOpenable, location.Describe(), words);
    };
    if (!db->Sql().open()) {
        opened.error = notOpenable(ErrorText(db->Sql().lastError()));
        return opened;
    }
    if (connected) {
        connected(db->Sql());
    }
    if (!db->IsPostgres()) {
        if (const QString problem = SqliteSetUp(*db); !problem.isEmpty()) {
            opened.error = notOpenable(problem);
            return opened;
        }
    }
    if (OpenError problem = Migrate(*db); problem.Failed()) {
        opened.error = std::move(problem);
        return opened;
    }
    opened.db = std::move(db);
    return opened;
}

} // namespace skz::store
