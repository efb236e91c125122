/*
 * Gives the store tests their databases, a raw connection past the store, a bounded wait, a way to
 * damage a SQLite file, and sample archive records. A test takes a backend, makes a fresh database
 * for it and passes the address on; the raw connection parses that same address to pick its
 * driver.
 */
#include "DatabaseBackends.h"

#include "PgDatabase.h"
#include "proto/archive/ArchiveLineText.h"
#include "store/DatabaseLocation.h"
#include "store/DatabasePlatform.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlQuery>
#include <QThread>

namespace skz::test {

namespace {

constexpr qint64 WAIT_BOUND_MS = 30'000;
constexpr unsigned long ASK_AGAIN_MS = 5;

} // namespace

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// Asks only whether the client is there; no server is contacted here.
std::vector<Backend> ReachableBackends() {
    if (!store::HasPostgresClient()) {
        return {Backend::SQLite};
    }
    return {Backend::SQLite, Backend::PostgreSQL};
}

// For SQLite only a path is chosen; the file comes into being when something opens it.
FreshDatabase::FreshDatabase(Backend backend) {
    if (backend == Backend::SQLite) {
        address = folder.filePath(QStringLiteral("history.sqlite"));
        return;
    }
    address = NewPgDatabase();
}

RawDatabase::RawDatabase(const QString& address) {
    const store::DatabaseLocation location = store::ParseDatabaseLocation(address).location;
    postgres = location.kind == store::DatabaseLocation::Kind::PostgreSQL;
    // The connection name is shared, so only one RawDatabase may live at a time: Qt replaces a
    // connection added under a name in use.
    db = QSqlDatabase::addDatabase(postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                   NAME);
    db.setDatabaseName(postgres ? location.database : location.file);
    db.setHostName(location.host);
    // Port 0 stands for none given; -1 makes Qt use the driver's default.
    db.setPort(location.port == 0 ? -1 : location.port);
    db.setUserName(location.user);
    EXPECT_TRUE(db.open());
}

RawDatabase::~RawDatabase() {
    db.close();
    // The handle must be dropped first, or Qt warns that the connection is still in use when it is
    // removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(NAME);
}

void RawDatabase::Run(const QString& statement) {
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
}

// Asks before looking at the deadline, so a condition already met returns true without sleeping.
bool WaitFor(const std::function<bool()>& ready) {
    const QDeadlineTimer deadline(WAIT_BOUND_MS);
    while (!ready()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(ASK_AGAIN_MS);
    }
    return true;
}

// Returns an empty string on success, otherwise the reason.
std::string DamageTheMiddle(const QString& sqliteFile) {
    QFile file(sqliteFile);
    if (!file.open(QIODevice::ReadWrite)) {
        return file.errorString().toStdString();
    }
    // The page size: two bytes at offset 16, big-endian, 1 standing for 65536.
    const QByteArray header = file.read(100);
    if (header.size() < 100) {
        return "no SQLite header";
    }
    qint64 pageSize =
        (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    const qint64 pages = file.size() / pageSize;
    if (pageSize < 512 || pages < 16) {
        return "too few pages to damage the middle: " + std::to_string(pages);
    }
    const QByteArray garbage(static_cast<qsizetype>(pageSize), '\xff');
    // Three pages around the middle, counted from 0: of 20 pages, 9 to 11. The first page and the
    // file's size stay as they were.
    for (qint64 page = pages / 2 - 1; page <= pages / 2 + 1; ++page) {
        if (!file.seek(page * pageSize) || file.write(garbage) != pageSize) {
            return file.errorString().toStdString();
        }
    }
    return {};
}

ArchiveLine SampleLine(int day, int month, int hours, int minutes, int seconds, int seed) {
    ArchiveLine line;
    line.day = day;
    line.month = month;
    line.hours = hours;
    line.minutes = minutes;
    line.seconds = seconds;
    line.outputVoltage = 4800 + seed % 100;
    line.outputCurrent = 1250 + seed % 7;
    line.potential = 120 + seed % 13;
    // Alarm goes before Off: seed 15 gives Alarm, 3 gives Off, 4 gives On.
    line.state =
        seed % 5 == 0 ? ArchState::Alarm : (seed % 3 == 0 ? ArchState::Off : ArchState::On);
    line.battery = 1260;
    line.mains = 22000 + seed % 50;
    line.energy = 12345 + seed;
    return line;
}

// Every line ends in CR LF, the last one too; no lines give an empty text.
std::string SampleFile(const std::vector<ArchiveLine>& lines) {
    std::string text;
    for (const ArchiveLine& line : lines) {
        text += ArchiveFileLine(line, ",") + "\r\n";
    }
    return text;
}

} // namespace skz::test
