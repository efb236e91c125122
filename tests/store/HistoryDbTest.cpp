// The history on both databases: reads stored once, imports, ranges, and schema versions.

#include "store/HistoryDb.h"

#include "HistoryBackends.h"
#include "store/HistoryPlatform.h"
#include "store/HistoryQueries.h"
#include "store/ImportArchive.h"
#include "store/Schema.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace skz::store {
namespace {

using namespace std::chrono;
using test::Backend;
using test::SampleFile;
using test::SampleLine;

const QString STATION = QStringLiteral("0501234567");

// Parses and opens in one step. GoogleTest's ASSERT macros need a void function, so failures here
// are only recorded with EXPECT and the pointer comes back null; each caller in this file checks
// it with ASSERT_TRUE before use.
std::unique_ptr<HistoryDb> OpenHistory(const QString& address) {
    const LocationChoice choice = ParseHistoryLocation(address);
    EXPECT_TRUE(choice.error.isEmpty()) << choice.error.toStdString();
    HistoryDb::Opened opened = HistoryDb::Open(choice.location);
    EXPECT_TRUE(opened.db) << opened.error.toStdString();
    return std::move(opened.db);
}

local_seconds At(int year, int month, int day, int hours, int minutes, int seconds) {
    return local_days{std::chrono::year{year} / month / day} + std::chrono::hours{hours} +
           std::chrono::minutes{minutes} + std::chrono::seconds{seconds};
}

// The last field is the day of the read. Archive lines carry a day and a month but no year, so an
// import works out the years from it.
ReadInfo Read(int year, int month, int day) {
    return {STATION, QStringLiteral("test"), QStringLiteral("TextRes.txt"),
            std::chrono::year{year} / month / day};
}

// GoogleTest builds a new fixture for each test and sets the parameter before construction, so
// GetParam() already works in the member initialiser and each test asks for a history of its own.
class HistoryTest : public ::testing::TestWithParam<Backend> {
protected:
    test::FreshHistory fresh_{GetParam()};
};

TEST_P(HistoryTest, ARecordIsStoredOnceAndKeepsItsFirstValues) {
    auto db = OpenHistory(fresh_.address);
    ASSERT_TRUE(db);
    std::vector<DatedRecord> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back({At(2026, 12, 10 + i, 8, 0, i), SampleLine(10 + i, 12, 8, 0, i, i)});
    }
    HistoryWriter read(*db, Read(2026, 12, 17));
    for (const DatedRecord& record : first) {
        read.Add(record);
        read.CommitIfDue();
    }
    ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
    EXPECT_EQ(read.Counts().newRecords, 5);
    EXPECT_EQ(read.Counts().known, 0);

    // Read again: the same times with other values, and one record more.
    HistoryWriter again(*db, Read(2026, 12, 18));
    // Taken by copy, because `first` must keep the original values as the expected result below.
    // Had the second read overwritten the stored rows, outputVoltage would come back one higher in
    // all five.
    for (DatedRecord record : first) {
        record.record.outputVoltage += 1;
        again.Add(record);
    }
    const DatedRecord later{At(2026, 12, 18, 9, 0, 0), SampleLine(18, 12, 9, 0, 0, 42)};
    again.Add(later);
    ASSERT_TRUE(again.Finish()) << again.Problem().toStdString();
    EXPECT_EQ(again.Counts().newRecords, 1);
    EXPECT_EQ(again.Counts().known, 5);
    EXPECT_EQ(again.Counts().received, 6);

    auto expected = first;
    // The later record, on 18 December, goes last because the comparison is by position and the
    // records are expected in time order.
    expected.push_back(later);
    const StationRecords stored = ReadStationRecords(*db, STATION);
    ASSERT_TRUE(stored.error.isEmpty()) << stored.error.toStdString();
    EXPECT_EQ(stored.records, expected);

    const StationList list = ListStations(*db);
    ASSERT_EQ(list.stations.size(), 1u);
    EXPECT_EQ(list.stations[0].phone, STATION);
    EXPECT_EQ(list.stations[0].records, 6);
    EXPECT_EQ(list.stations[0].firstRecord, first.front().time);
    EXPECT_EQ(list.stations[0].lastRecord, later.time);
    EXPECT_TRUE(list.stations[0].lastRead.has_value());

    // An empty string means that the name was stored; an unknown phone, as tried below with 0000,
    // gives a message.
    EXPECT_EQ(NameStation(*db, STATION, QStringLiteral("СКЗ-7 «Северная»")), QString());
    EXPECT_EQ(ListStations(*db).stations[0].name, QStringLiteral("СКЗ-7 «Северная»"));
    EXPECT_NE(NameStation(*db, QStringLiteral("0000"), QStringLiteral("x")), QString());
}

TEST_P(HistoryTest, ImportKeepsTheRecordsOfADamagedFileAcrossTheNewYearOnce) {
    auto db = OpenHistory(fresh_.address);
    ASSERT_TRUE(db);
    std::string text =
        SampleFile({SampleLine(30, 12, 23, 0, 0, 1), SampleLine(31, 12, 12, 0, 0, 2)});
    text += "Дата-31.12-12:30:00  Напряжение = 48,0\r\n"; // cut off in the middle
    text += SampleFile({SampleLine(1, 1, 1, 0, 0, 3), SampleLine(2, 1, 2, 0, 0, 4)});

    // Read on 5 January 2027, so the December lines fall in 2026 and the January ones in 2027. The
    // cut-off line between them adds one to the rejected count and must not stop the lines after
    // it.
    const ImportResult imported = ImportArchiveText(*db, Read(2027, 1, 5), text);
    ASSERT_TRUE(imported.error.isEmpty()) << imported.error.toStdString();
    EXPECT_EQ(imported.counts.newRecords, 4);
    EXPECT_EQ(imported.counts.rejected, 1);

    const StationRecords stored = ReadStationRecords(*db, STATION);
    ASSERT_EQ(stored.records.size(), 4u);
    EXPECT_EQ(stored.records[0].time, At(2026, 12, 30, 23, 0, 0));
    EXPECT_EQ(stored.records[1].time, At(2026, 12, 31, 12, 0, 0));
    EXPECT_EQ(stored.records[2].time, At(2027, 1, 1, 1, 0, 0));
    EXPECT_EQ(stored.records[3].time, At(2027, 1, 2, 2, 0, 0));
    EXPECT_EQ(stored.records[3].record, SampleLine(2, 1, 2, 0, 0, 4));

    const ImportResult twice = ImportArchiveText(*db, Read(2027, 1, 5), text);
    EXPECT_EQ(twice.counts.newRecords, 0);
    EXPECT_EQ(twice.counts.known, 4);
    EXPECT_EQ(ReadStationRecords(*db, STATION).records.size(), 4u);
}

TEST_P(HistoryTest, ADateRangeTakesWholeDaysAtBothEnds) {
    auto db = OpenHistory(fresh_.address);
    ASSERT_TRUE(db);
    HistoryWriter read(*db, Read(2026, 12, 31));
    // Ten records, two a day at the first and the last second, so a limit that is off by one
    // second at either end changes the counts below.
    for (int day = 1; day <= 5; ++day) {
        read.Add({At(2026, 12, day, 0, 0, 0), SampleLine(day, 12, 0, 0, 0, day)});
        read.Add({At(2026, 12, day, 23, 59, 59), SampleLine(day, 12, 23, 59, 59, day)});
    }
    ASSERT_TRUE(read.Finish());
    const local_days from{2026y / 12 / 2};
    const local_days to{2026y / 12 / 3};
    const auto range = ReadStationRecords(*db, STATION, from, to).records;
    ASSERT_EQ(range.size(), 4u);
    EXPECT_EQ(range.front().time, At(2026, 12, 2, 0, 0, 0));
    EXPECT_EQ(range.back().time, At(2026, 12, 3, 23, 59, 59));
    // Without a start, days 1 to 3 count: three days of two records make 6.
    EXPECT_EQ(ReadStationRecords(*db, STATION, std::nullopt, to).records.size(), 6u);
    EXPECT_EQ(ReadStationRecords(*db, QStringLiteral("other")).records.size(), 0u);
}

// A connection to the database as it stands, without the program's migration.
class RawDatabase {
public:
    explicit RawDatabase(const QString& address) {
        const HistoryLocation location = ParseHistoryLocation(address).location;
        postgres = location.kind == HistoryLocation::Kind::PostgreSQL;
        // The connection name is fixed, so only one RawDatabase may live at a time; a second one
        // would replace the connection of the first.
        db = QSqlDatabase::addDatabase(
            postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(postgres ? location.database : location.file);
        db.setHostName(location.host);
        // A port of 0 means that the address named none; Qt takes -1 as the driver's default port.
        db.setPort(location.port == 0 ? -1 : location.port);
        db.setUserName(location.user);
        EXPECT_TRUE(db.open());
    }
    ~RawDatabase() {
        db.close();
        // Qt wants no QSqlDatabase handle left when a connection is removed, so the member is
        // emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }
    void Run(const QString& statement) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
    }

    QSqlDatabase db;
    bool postgres = false;
};

// Builds a version 1 history by hand, opens it through the program and checks that its record
// survives, then marks it as version 7. Each stage has its own block, so that one connection is
// closed before the next opens and the name "raw" is free again.
TEST_P(HistoryTest, TheFirstSchemaIsUpgradedAndANewerOneRefused) {
    {
        RawDatabase raw(fresh_.address);
        for (const QString& statement : MigrationTo(1, raw.postgres)) {
            raw.Run(statement);
        }
        raw.Run(QStringLiteral("UPDATE schema_version SET version = 1"));
        raw.Run(QStringLiteral("INSERT INTO stations (phone) VALUES ('0501234567')"));
        raw.Run(QStringLiteral("INSERT INTO reads (station, read_at, read_day, program, file)"
                               " VALUES ('0501234567', 1700000000, '2026-01-01', 'old', 'x')"));
        raw.Run(QStringLiteral("INSERT INTO records VALUES ('0501234567', 1767225600, 1, 4800,"
                               " 1250, 120, 1260, 22000, 12345, 1)"));
    }
    {
        auto db = OpenHistory(fresh_.address);
        ASSERT_TRUE(db);
        EXPECT_EQ(SchemaVersion(*db), HISTORY_SCHEMA_VERSION);
        const auto list = ListStations(*db);
        ASSERT_EQ(list.stations.size(), 1u) << list.error.toStdString();
        EXPECT_EQ(list.stations[0].records, 1);
        HistoryWriter read(*db, Read(2026, 1, 2));
        // The read carries a period and a rejected line, so that a full write is tried on the
        // upgraded tables and not just a query.
        read.SetArchivePeriod(600);
        read.CountRejected();
        read.Add({At(2026, 1, 1, 1, 0, 0), SampleLine(1, 1, 1, 0, 0)});
        ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
    }
    {
        RawDatabase raw(fresh_.address);
        raw.Run(QStringLiteral("UPDATE schema_version SET version = 7"));
    }
    // Open is called directly because OpenHistory would report the refusal as a test failure. The
    // message must name both the version found, 7, and version 2.
    const HistoryDb::Opened newer = HistoryDb::Open(ParseHistoryLocation(fresh_.address).location);
    EXPECT_FALSE(newer.db);
    EXPECT_NE(newer.error.indexOf(QStringLiteral("schema version 7")), -1)
        << newer.error.toStdString();
    EXPECT_NE(newer.error.indexOf(QStringLiteral("version 2")), -1);
}

TEST(HistoryDuringARead, AnotherWriterHoldingSqliteDelaysTheRecordsToTheNextCommit) {
    test::FreshHistory fresh(Backend::SQLite);
    auto db = OpenHistory(fresh.address);
    ASSERT_TRUE(db);
    // Every CommitIfDue is due.
    HistoryWriter read(*db, Read(2026, 12, 17), milliseconds{0});
    read.Add({At(2026, 12, 1, 0, 0, 0), SampleLine(1, 12, 0, 0, 0)});
    {
        RawDatabase other(fresh.address);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing a row, so the
        // writer's commit attempt below meets a busy database.
        other.Run(QStringLiteral("BEGIN IMMEDIATE"));
        read.CommitIfDue();
        EXPECT_FALSE(read.Failed()) << read.Problem().toStdString();
        EXPECT_EQ(read.Counts().newRecords, 0) << "held back, not lost";
        other.Run(QStringLiteral("COMMIT"));
    }
    read.Add({At(2026, 12, 2, 0, 0, 0), SampleLine(2, 12, 0, 0, 0)});
    read.CommitIfDue();
    EXPECT_EQ(read.Counts().newRecords, 2);
    ASSERT_TRUE(read.Finish());
    EXPECT_EQ(ReadStationRecords(*db, STATION).records.size(), 2u);
}

// ValuesIn takes the list made at run time, so where PostgreSQL is unavailable its cases are not
// created at all and do not show up as failures.
INSTANTIATE_TEST_SUITE_P(Databases, HistoryTest, ::testing::ValuesIn(test::ReachableBackends()),
                         test::BackendName);

TEST(HistoryLocationTest, AddressesAndFiles) {
    // The host and port are compared only for rows that should parse, and there port 0 means that
    // the address gives none. In rows with error set, the postgres field has no effect either.
    struct Case {
        const char* name;
        const char* text;
        bool postgres;
        const char* host;
        int port;
        bool error;
    };
    // The rejected port 99999 is over 65535, the highest TCP port, and the empty case holds two
    // blanks rather than no text.
    const Case cases[] = {
        {"file", "/var/lib/skz/history.sqlite", false, "", 0, false},
        {"postgres", "postgresql://skz@db.example.org/fleet", true, "db.example.org", 0, false},
        {"postgresPort", "postgresql://skz@db:5433/fleet", true, "db", 5433, false},
        {"socketFolder", "postgresql://skz@%2Frun%2Fpg/fleet", true, "/run/pg", 0, false},
        {"password", "postgresql://skz:secret@db/fleet", true, "", 0, true},
        {"noName", "postgresql://skz@db/", true, "", 0, true},
        {"noUser", "postgresql://db/fleet", true, "", 0, true},
        {"badPort", "postgresql://skz@db:99999/fleet", true, "", 0, true},
        {"empty", "  ", false, "", 0, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const LocationChoice choice = ParseHistoryLocation(QString::fromUtf8(row.text));
        // A build without a PostgreSQL client refuses a sound address with the reason.
        if (row.postgres && !row.error && !PostgresUnavailable().isEmpty()) {
            EXPECT_EQ(choice.error, PostgresUnavailable());
            continue;
        }
        EXPECT_EQ(!choice.error.isEmpty(), row.error) << choice.error.toStdString();
        if (row.error) {
            // The password row is the one that matters here: its refusal must not repeat the
            // password given in the address.
            EXPECT_EQ(choice.error.indexOf(QStringLiteral("secret")), -1);
            continue;
        }
        EXPECT_EQ(choice.location.kind == HistoryLocation::Kind::PostgreSQL, row.postgres);
        // %2F in a host is decoded, so %2Frun%2Fpg comes out as the folder /run/pg.
        EXPECT_EQ(choice.location.host.toStdString(), row.host);
        EXPECT_EQ(choice.location.port, row.port);
    }
}

} // namespace
} // namespace skz::store
