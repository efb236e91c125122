// The history on both databases: reads stored once, imports, ranges, and schema versions.

#include "store/Database.h"

#include "DatabaseBackends.h"
#include "RowName.h"
#include "StoreErrorPrint.h"
#include "proto/archive/ArchiveLineText.h"
#include "store/DatabasePlatform.h"
#include "store/DatabaseQueries.h"
#include "store/ImportArchive.h"
#include "store/ReadRecorder.h"
#include "store/Schema.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace skz::store {
namespace {

using namespace std::chrono;
using test::Backend;
using test::RawDatabase;
using test::SampleFile;
using test::SampleLine;

// The station key that Read() puts into a read. The raw SQL of the schema test spells the same
// number as a literal, so a change here must be made there as well or that test would look for its
// old record under another station.
const QString STATION = QStringLiteral("0501234567");

// Parses the address and opens the history through Database::Open, which also brings the schema up
// to date. Its checks are EXPECTs, since ASSERT cannot be used in a function that returns a value:
// a failure is recorded and a null pointer can come back, so callers assert on the result before
// using it.
std::unique_ptr<Database> OpenDatabase(const QString& address) {
    const LocationChoice choice = ParseDatabaseLocation(address);
    EXPECT_FALSE(choice.error.Failed()) << choice.error;
    Database::Opened opened = Database::Open(choice.location);
    EXPECT_TRUE(opened.db) << opened.error;
    // `opened.db` is a member, not a local variable, so it is not moved on return unless told to
    // be, and a unique_ptr cannot be copied.
    return std::move(opened.db);
}

// Builds a station clock time, which carries no time zone. The parts are simply added, so an hour
// of 24 would roll into the next day without complaint: At(2026, 12, 31, 24, 0, 0) equals At(2027,
// 1, 1, 0, 0, 0).
local_seconds At(int year, int month, int day, int hours, int minutes, int seconds) {
    return local_days{std::chrono::year{year} / month / day} + std::chrono::hours{hours} +
           std::chrono::minutes{minutes} + std::chrono::seconds{seconds};
}

// 5 January 2027, 09:00 UTC.
constexpr qint64 READ_AT = 1'799'139'600;

// The date is the day of the read, not of a record. Archive lines name only day and month, so an
// import takes their year from it: with Read(2027, 1, 5) a line of 30.12 belongs to 2026 and a
// line of 01.01 to 2027.
ReadInfo Read(int year, int month, int day) {
    return {STATION, QStringLiteral("test"), QStringLiteral("TextRes.txt"),
            std::chrono::year{year} / month / day};
}

// GoogleTest builds a new fixture object for each test and parameter, so a test starts from an
// empty history of its own and may count stations and records from zero.
class DatabaseTest : public ::testing::TestWithParam<Backend> {
protected:
    // A member outlives the locals of the test body, so the connections a test opens there are
    // gone before the folder or database behind the address is.
    test::FreshDatabase fresh_{GetParam()};
};

// Writes five records, then reads the same times again with other values plus one later record.
// The second read may add only the later one, and the values stored first must survive it.
TEST_P(DatabaseTest, ARecordIsStoredOnceAndKeepsItsFirstValues) {
    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    std::vector<DatedRecord> first;
    for (int i = 0; i < 5; ++i) {
        // The seed differs from record to record, so a value stored under the wrong time would
        // show in the comparison of whole records below.
        first.push_back({At(2026, 12, 10 + i, 8, 0, i), SampleLine(10 + i, 12, 8, 0, i, i)});
    }
    RecordWriter read(*db, Read(2026, 12, 17));
    for (const DatedRecord& record : first) {
        read.Add(record);
        // Whether a commit happens here depends on the writer's interval. The counts are therefore
        // checked only after Finish, when it no longer matters how the records were split into
        // commits.
        read.CommitIfDue();
    }
    ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
    EXPECT_EQ(read.Counts().newRecords, 5);
    EXPECT_EQ(read.Counts().known, 0);

    // Read again: the same times with other values, and one record more.
    RecordWriter again(*db, Read(2026, 12, 18));
    // Taken by value on purpose: the change below must not reach `first`, which is the expected
    // content later on.
    for (DatedRecord record : first) {
        // Makes the repeated record differ from the stored one. With equal values the test could
        // not tell a record that was kept from one that was overwritten.
        record.record.outputVoltage += 1;
        again.Add(record);
    }
    const DatedRecord later{At(2026, 12, 18, 9, 0, 0), SampleLine(18, 12, 9, 0, 0, 42)};
    again.Add(later);
    ASSERT_TRUE(again.Finish()) << again.Problem().toStdString();
    EXPECT_EQ(again.Counts().newRecords, 1);
    EXPECT_EQ(again.Counts().known, 5);
    // Received covers both outcomes: 1 new and 5 known make 6.
    EXPECT_EQ(again.Counts().received, 6);

    auto expected = first;
    expected.push_back(later);
    const StationRecords stored = ReadStationRecords(*db, STATION);
    ASSERT_FALSE(stored.error.Failed()) << stored.error.detail.toStdString();
    // Vector equality checks the order too: `expected` runs upwards in time, with the later record
    // at its end.
    EXPECT_EQ(stored.records, expected);

    const StationList list = ListStations(*db);
    ASSERT_EQ(list.stations.size(), 1u);
    EXPECT_EQ(list.stations[0].phone, STATION);
    EXPECT_EQ(list.stations[0].records, 6);
    EXPECT_EQ(list.stations[0].firstRecord, first.front().time);
    EXPECT_EQ(list.stations[0].lastRecord, later.time);
    EXPECT_TRUE(list.stations[0].lastRead.has_value());

    EXPECT_FALSE(NameStation(*db, STATION, QStringLiteral("СКЗ-7 «Северная»")).Failed());
    EXPECT_EQ(ListStations(*db).stations[0].name, QStringLiteral("СКЗ-7 «Северная»"));
    // Naming does not create a station: a number without a history is refused.
    EXPECT_TRUE(NameStation(*db, QStringLiteral("0000"), QStringLiteral("x")).Failed());
}

// The text holds two December records, a line cut off in the middle and two January records. The
// broken line must cost only itself, and the records after it must still be dated into the new
// year.
TEST_P(DatabaseTest, ImportKeepsTheRecordsOfADamagedFileAcrossTheNewYearOnce) {
    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    std::string text =
        SampleFile({SampleLine(30, 12, 23, 0, 0, 1), SampleLine(31, 12, 12, 0, 0, 2)});
    text += "Дата-31.12-12:30:00  Напряжение = 48,0\r\n"; // cut off in the middle
    text += SampleFile({SampleLine(1, 1, 1, 0, 0, 3), SampleLine(2, 1, 2, 0, 0, 4)});

    const ImportResult imported = ImportArchiveText(*db, Read(2027, 1, 5), READ_AT, text);
    ASSERT_FALSE(imported.error.Failed()) << imported.error.detail.toStdString();
    EXPECT_EQ(imported.counts.newRecords, 4);
    // The one broken line shows up in both figures: as rejected in the read's counts and as a line
    // that is not a record in the import's result.
    EXPECT_EQ(imported.counts.rejected, 1);
    EXPECT_EQ(imported.notRecords, 1);
    EXPECT_FALSE(imported.already.has_value());

    const StationRecords stored = ReadStationRecords(*db, STATION);
    ASSERT_EQ(stored.records.size(), 4u);
    EXPECT_EQ(stored.records[0].time, At(2026, 12, 30, 23, 0, 0));
    EXPECT_EQ(stored.records[1].time, At(2026, 12, 31, 12, 0, 0));
    // The read day is 5 January 2027, so January belongs to 2027, while the December lines before
    // it fall in 2026.
    EXPECT_EQ(stored.records[2].time, At(2027, 1, 1, 1, 0, 0));
    EXPECT_EQ(stored.records[3].time, At(2027, 1, 2, 2, 0, 0));
    EXPECT_EQ(stored.records[3].record, SampleLine(2, 1, 2, 0, 0, 4));

    EXPECT_EQ(ReadStationRecords(*db, STATION).records.size(), 4u);
}

// A month of hourly records read on 10 November 2026; on 25 October at 03:00 the station's
// clock went back to 02:00, so 02:00 and 03:00 come twice.
std::vector<ArchiveLine> AutumnMonth() {
    // The first loop gives 364 hours, up to 25 October 03:00, and the second 382, starting again
    // at 02:00. That makes 746 lines for 744 distinct hours, which is 31 days of 24.
    std::vector<local_seconds> times;
    for (local_seconds at = At(2026, 10, 10, 0, 0, 0); at <= At(2026, 10, 25, 3, 0, 0);
         at += hours{1}) {
        times.push_back(at);
    }
    for (local_seconds at = At(2026, 10, 25, 2, 0, 0); at <= At(2026, 11, 9, 23, 0, 0);
         at += hours{1}) {
        times.push_back(at);
    }
    std::vector<ArchiveLine> lines;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const year_month_day date{floor<days>(times[i])};
        // What is left after taking off midnight is the time of day; hh_mm_ss splits it into
        // hours, minutes and seconds.
        const hh_mm_ss clock{times[i] - floor<days>(times[i])};
        // A chrono day or month converts only to unsigned, and only explicitly, hence the two
        // casts. The seed is the place in the list, so the two lines for 25 October 02:00, at
        // places 362 and 364, get different seeds.
        lines.push_back(SampleLine(static_cast<int>(static_cast<unsigned>(date.day())),
                                   static_cast<int>(static_cast<unsigned>(date.month())),
                                   static_cast<int>(clock.hours().count()), 0, 0,
                                   static_cast<int>(i)));
    }
    return lines;
}

// Sends the same lines through both ways into a history, line by line through ReadRecorder and as
// one text through ImportArchiveText, and expects equal results. A step back in the clock must not
// be taken for a change of year on either way.
TEST_P(DatabaseTest, AClockSetBackAnHourKeepsItsYearReadLiveOrImported) {
    const std::vector<ArchiveLine> lines = AutumnMonth();
    const std::string file = SampleFile(lines);
    const ReadInfo read = Read(2026, 11, 10);

    ReadRecorder live(ParseDatabaseLocation(fresh_.address), read);
    std::size_t start = 0;
    // Cuts the text back into lines without their CR LF, as AddFileLine is given them elsewhere.
    // It relies on SampleFile ending each line with CR LF: without a match `end` would be npos,
    // and `end + 2` would wrap round to 1 and start over.
    while (start < file.size()) {
        const std::size_t end = file.find("\r\n", start);
        live.AddFileLine(std::string_view(file).substr(start, end - start));
        start = end + 2;
    }
    // Finish comes before the history is opened for reading below, so that the comparison sees the
    // complete read and not a part of it.
    ASSERT_TRUE(live.Finish()) << live.Problem();
    EXPECT_EQ(live.Counts().futureDated, 0);

    // The import needs a database of its own. In the one of the live read it would find the
    // records already known and prove nothing about how it dates them.
    const test::FreshDatabase other(GetParam());
    auto imported = OpenDatabase(other.address);
    ASSERT_TRUE(imported);
    const ImportResult result = ImportArchiveText(*imported, read, READ_AT, file);
    ASSERT_FALSE(result.error.Failed()) << result.error.detail.toStdString();

    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    const StationRecords liveRecords = ReadStationRecords(*db, STATION);
    const StationRecords importedRecords = ReadStationRecords(*imported, STATION);
    ASSERT_FALSE(liveRecords.error.Failed() || importedRecords.error.Failed());
    EXPECT_EQ(liveRecords.records, importedRecords.records);
    // Every hour of the month once, all in 2026; the first 02:00 and 03:00 keep their values.
    ASSERT_EQ(liveRecords.records.size(), lines.size() - 2);
    EXPECT_EQ(liveRecords.records.front().time, At(2026, 10, 10, 0, 0, 0));
    EXPECT_EQ(liveRecords.records.back().time, At(2026, 11, 9, 23, 0, 0));
}

// An import is recognised by station and content, not by its date. Importing the same text again
// adds no read and reports the earlier one; another station or a longer text counts as a new read.
TEST_P(DatabaseTest, AnImportIsDatedByItsReadAndTheSameContentIsNoSecondRead) {
    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    const std::string text =
        SampleFile({SampleLine(30, 12, 23, 0, 0, 1), SampleLine(31, 12, 12, 0, 0, 2)});
    ASSERT_FALSE(ImportArchiveText(*db, Read(2027, 1, 5), READ_AT, text).error.Failed());
    // `at(0)` throws on an empty list, which GoogleTest reports as a failure, where an index out
    // of range would be undefined behaviour.
    EXPECT_EQ(ListStations(*db).stations.at(0).lastRead, READ_AT);
    const StationReads first = ReadsOfStation(*db, STATION);
    EXPECT_EQ(first.reads, 1);
    EXPECT_EQ(first.firstRead, READ_AT);

    // Both the read day and the time of the read differ from the first import, so only station and
    // content can give the match.
    const ImportResult twice = ImportArchiveText(*db, Read(2027, 2, 1), READ_AT + 86'400, text);
    EXPECT_FALSE(twice.error.Failed()) << twice.error.detail.toStdString();
    ASSERT_TRUE(twice.already.has_value());
    // `already` describes the earlier import: its time is READ_AT, not the time a day later passed
    // in this call.
    EXPECT_EQ(twice.already->readAt, READ_AT);
    EXPECT_EQ(twice.already->file, QStringLiteral("TextRes.txt"));
    // The text is recognised before its lines are counted, so the records are not even reported as
    // known.
    EXPECT_EQ(twice.counts.received, 0);
    EXPECT_EQ(ReadsOfStation(*db, STATION).reads, 1);

    // The same content is a read of another station; more content a new read.
    ReadInfo other = Read(2027, 1, 5);
    other.station = QStringLiteral("0509999999");
    EXPECT_FALSE(ImportArchiveText(*db, other, READ_AT, text).already.has_value());
    // One added line makes it different content, so the text is read in full: the added record is
    // new and the two earlier ones are known.
    const ImportResult more = ImportArchiveText(*db, Read(2027, 1, 5), READ_AT,
                                                text + SampleFile({SampleLine(1, 1, 1, 0, 0, 3)}));
    EXPECT_FALSE(more.already.has_value());
    EXPECT_EQ(more.counts.newRecords, 1);
    EXPECT_EQ(more.counts.known, 2);
    // The first import and the longer one. The repeated import in between left no read behind.
    EXPECT_EQ(ReadsOfStation(*db, STATION).reads, 2);
}

// Tells two kinds of repetition apart: a time that comes twice within one read is rejected, while
// a time stored by an earlier read is known. Both keep the values stored first.
TEST_P(DatabaseTest, ATimeReadTwiceInOneReadIsRejectedAndTheFirstKept) {
    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    const DatedRecord first{At(2026, 12, 10, 8, 0, 0), SampleLine(10, 12, 8, 0, 0, 1)};
    const DatedRecord second{At(2026, 12, 10, 9, 0, 0), SampleLine(10, 12, 9, 0, 0, 2)};
    DatedRecord repeated = first;
    // The other voltage would show in the stored records if the repetition replaced the first one.
    repeated.record.outputVoltage += 1;
    RecordWriter read(*db, Read(2026, 12, 17));
    read.Add(first);
    read.Add(second);
    read.Add(repeated);
    ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
    // Each record handed in ends in one of the counts: 2 new, 0 known and 1 rejected make 3.
    EXPECT_EQ(read.Counts().received, 3);
    EXPECT_EQ(read.Counts().newRecords, 2);
    EXPECT_EQ(read.Counts().known, 0);
    EXPECT_EQ(read.Counts().rejected, 1);
    EXPECT_EQ(ReadStationRecords(*db, STATION).records, (std::vector{first, second}));

    // In the next read the same time is known, not rejected.
    RecordWriter again(*db, Read(2026, 12, 18));
    again.Add(repeated);
    ASSERT_TRUE(again.Finish());
    EXPECT_EQ(again.Counts().known, 1);
    EXPECT_EQ(again.Counts().rejected, 0);
}

// Records of one day at the hours given, in that order; the cases' record `i` has seed `i`.
struct RepeatCase {
    // Shown in the trace of a failure, followed by the way the records were handed in.
    const char* name;
    std::vector<int> hours;
    std::vector<std::size_t> kept; // the records stored, by their place in `hours`
};

// Going back in time is no reason to reject a record; only a time already seen in the same read
// is. For hours 1, 3, 2 the last is earlier than its neighbour but new, so it is kept. For 1, 2,
// 3, 2 the fourth repeats place 1 and is rejected, which leaves places 0, 1 and 2.
TEST_P(DatabaseTest, ARepeatedTimeIsRejectedInOrderAndAfterTheClockWasSetBack) {
    const std::vector<RepeatCase> cases = {
        {"in order", {1, 2, 3}, {0, 1, 2}},
        {"the latest again", {1, 2, 2}, {0, 1}},
        {"set back to a time not read", {1, 3, 2}, {0, 1, 2}},
        {"set back to a time read", {1, 2, 3, 2}, {0, 1, 2}},
        {"after a set back, a later time twice", {1, 3, 2, 4, 4}, {0, 1, 2, 3}},
        {"set back at once, then twice the same", {3, 1, 2, 1}, {0, 1, 2}},
    };
    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    // Each run gets a station number of its own, from 051 up to 0512 for six cases in two ways.
    // With a shared station the times of an earlier run would count as known and hide a rejection.
    int station = 0;
    for (const RepeatCase& row : cases) {
        std::vector<DatedRecord> records;
        for (std::size_t i = 0; i < row.hours.size(); ++i) {
            records.push_back({At(2026, 12, 10, row.hours[i], 0, 0),
                               SampleLine(10, 12, row.hours[i], 0, 0, static_cast<int>(i))});
        }
        std::vector<DatedRecord> expected;
        for (const std::size_t i : row.kept) {
            expected.push_back(records[i]);
        }
        // The history returns records by time, whatever order they came in. Hours 3, 1, 2, 1 keep
        // places 0, 1 and 2, and sorted these are places 1, 2 and 0.
        std::sort(expected.begin(), expected.end(),
                  [](const DatedRecord& a, const DatedRecord& b) { return a.time < b.time; });
        // One by one as a live read hands them in, and all at once as an import does.
        for (const bool atOnce : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (atOnce ? ", at once" : ", one by one"));
            ReadInfo info = Read(2026, 12, 17);
            info.station = QStringLiteral("05%1").arg(++station);
            RecordWriter read(*db, info);
            if (atOnce) {
                read.AddAll(records);
            } else {
                for (const DatedRecord& record : records) {
                    read.Add(record);
                }
            }
            ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
            EXPECT_EQ(read.Counts().received, static_cast<int>(records.size()));
            EXPECT_EQ(read.Counts().newRecords, static_cast<int>(row.kept.size()));
            // Nothing is known here, since the station is new, so whatever is not kept must have
            // been rejected.
            EXPECT_EQ(read.Counts().rejected, static_cast<int>(records.size() - row.kept.size()));
            EXPECT_EQ(ReadStationRecords(*db, info.station).records, expected);
        }
    }
}

// Stores the first and the last second of five days, the records that a bound off by one second
// would lose or let in.
TEST_P(DatabaseTest, ADateRangeTakesWholeDaysAtBothEnds) {
    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    RecordWriter read(*db, Read(2026, 12, 31));
    for (int day = 1; day <= 5; ++day) {
        read.Add({At(2026, 12, day, 0, 0, 0), SampleLine(day, 12, 0, 0, 0, day)});
        read.Add({At(2026, 12, day, 23, 59, 59), SampleLine(day, 12, 23, 59, 59, day)});
    }
    ASSERT_TRUE(read.Finish());
    const local_days from{2026y / 12 / 2};
    const local_days to{2026y / 12 / 3};
    // Two days with two records each. The last one, at 23:59:59 on the 3rd, shows that `to` means
    // the end of that day and not its midnight.
    const auto range = ReadStationRecords(*db, STATION, from, to).records;
    ASSERT_EQ(range.size(), 4u);
    EXPECT_EQ(range.front().time, At(2026, 12, 2, 0, 0, 0));
    EXPECT_EQ(range.back().time, At(2026, 12, 3, 23, 59, 59));
    // Without a lower bound the range begins with the first record: days 1 to 3 give 6 records.
    EXPECT_EQ(ReadStationRecords(*db, STATION, std::nullopt, to).records.size(), 6u);
    const auto none = ReadStationRecords(*db, STATION, local_days{2027y / 1 / 1});
    // An empty range of a known station is neither an error nor an unknown station; the next test
    // covers the other side of this distinction.
    EXPECT_TRUE(none.stationKnown);
    EXPECT_FALSE(none.error.Failed());
    EXPECT_TRUE(none.records.empty());
}

// Reading the records of an unknown station is not a failure but clears `stationKnown`, whereas
// asking for its reads or naming it fails with UnknownStation and the number asked for.
TEST_P(DatabaseTest, AStationTheHistoryDoesNotHoldIsToldApart) {
    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    RecordWriter read(*db, Read(2026, 12, 31));
    // Gives the history one station, so the answers below are about a missing number and not about
    // an empty database.
    read.Add({At(2026, 12, 1, 0, 0, 0), SampleLine(1, 12, 0, 0, 0)});
    ASSERT_TRUE(read.Finish());
    const auto unknown = ReadStationRecords(*db, QStringLiteral("0999"));
    EXPECT_FALSE(unknown.stationKnown);
    EXPECT_FALSE(unknown.error.Failed()) << unknown.error.detail.toStdString();
    EXPECT_TRUE(unknown.records.empty());
    const StationReads reads = ReadsOfStation(*db, QStringLiteral("0999"));
    EXPECT_EQ(reads.error.fault, StoreFault::UnknownStation);
    EXPECT_EQ(reads.error.station, QStringLiteral("0999"));
    const StoreError named = NameStation(*db, QStringLiteral("0999"), QStringLiteral("x"));
    EXPECT_EQ(named.fault, StoreFault::UnknownStation);
    EXPECT_EQ(named.station, QStringLiteral("0999"));
}

// Goes through three states of one database: built by hand at version 1, upgraded by opening it,
// then marked with a version the program does not know. Each connection has a block of its own, so
// it is gone before the next step opens the database.
TEST_P(DatabaseTest, TheFirstSchemaIsUpgradedAndANewerOneRefused) {
    {
        RawDatabase raw(fresh_.address);
        // The statements differ between the databases, so the raw connection says which kind it
        // is.
        for (const QString& statement : MigrationTo(1, raw.postgres)) {
            raw.Run(statement);
        }
        // The stored version is what decides which upgrade steps are still to run, so it has to
        // say 1 for the upgrade to be tested at all.
        raw.Run(QStringLiteral("UPDATE schema_version SET version = 1"));
        raw.Run(QStringLiteral("INSERT INTO stations (phone) VALUES ('0501234567')"));
        raw.Run(QStringLiteral("INSERT INTO reads (station, read_at, read_day, program, file)"
                               " VALUES ('0501234567', 1700000000, '2026-01-01', 'old', 'x')"));
        // The time 1767225600 is 1 January 2026, 00:00. The records added after the upgrade lie at
        // 01:00 and 02:00 of that day, so they do not collide with it.
        raw.Run(QStringLiteral("INSERT INTO records VALUES ('0501234567', 1767225600, 1, 4800,"
                               " 1250, 120, 1260, 22000, 12345, 1)"));
    }
    {
        auto db = OpenDatabase(fresh_.address);
        ASSERT_TRUE(db);
        EXPECT_EQ(SchemaVersion(*db), HISTORY_SCHEMA_VERSION);
        const auto list = ListStations(*db);
        ASSERT_EQ(list.stations.size(), 1u) << list.error.detail.toStdString();
        // The record written under version 1 has survived the upgrade.
        EXPECT_EQ(list.stations[0].records, 1);
        RecordWriter read(*db, Read(2026, 1, 2));
        // The period, the rejected count and the import below show that an upgraded database takes
        // what the current program writes, not just that its version number has changed.
        read.SetArchivePeriod(600);
        read.CountRejected();
        read.Add({At(2026, 1, 1, 1, 0, 0), SampleLine(1, 1, 1, 0, 0)});
        ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
        const std::string file = SampleFile({SampleLine(1, 1, 2, 0, 0)});
        const ImportResult imported = ImportArchiveText(*db, Read(2026, 1, 2), READ_AT, file);
        ASSERT_FALSE(imported.error.Failed()) << imported.error.detail.toStdString();
        // The upgraded schema must also recognise an import by its content, as a newly created one
        // does.
        EXPECT_TRUE(ImportArchiveText(*db, Read(2026, 1, 2), READ_AT, file).already);
    }
    {
        RawDatabase raw(fresh_.address);
        // Any version above HISTORY_SCHEMA_VERSION will do. Once the program's own version reaches
        // 7, this number and the one expected below have to be raised.
        raw.Run(QStringLiteral("UPDATE schema_version SET version = 7"));
    }
    const LocationChoice where = ParseDatabaseLocation(fresh_.address);
    const Database::Opened newer = Database::Open(where.location);
    // A newer schema gives no database at all, and the error carries both versions, the one found
    // and the one known, for the message.
    EXPECT_FALSE(newer.db);
    EXPECT_EQ(newer.error.fault, OpenFault::NewerSchema) << newer.error;
    EXPECT_EQ(newer.error.where, where.location.Describe());
    EXPECT_EQ(newer.error.version, 7);
    EXPECT_EQ(newer.error.known, HISTORY_SCHEMA_VERSION);
}

// Enough records for the records' tree to span many pages.
void WriteManyRecords(Database& db) {
    // The records lie ten minutes apart from 1 January, the last on 11 March 2026 at 10:30, so
    // they are distinct and before the read day. The lines all carry the same day and time; only
    // the record's time and the seed change.
    RecordWriter read(db, Read(2026, 12, 31));
    for (int i = 0; i < 10'000; ++i) {
        read.Add({At(2026, 1, 1, 0, 0, 0) + minutes{10 * i}, SampleLine(1, 1, 0, 0, 0, i)});
    }
    // ASSERT needs a function returning void and leaves only this helper: after a failure here the
    // calling test still goes on.
    ASSERT_TRUE(read.Finish()) << read.Problem().toStdString();
}

// SQLite: a page in the middle of the records damaged. PostgreSQL: the server ends the
// connection.
TEST_P(DatabaseTest, AQueryThatBreaksOffIsAnErrorNotAShortAnswer) {
    auto db = OpenDatabase(fresh_.address);
    ASSERT_TRUE(db);
    WriteManyRecords(*db);
    if (GetParam() == Backend::SQLite) {
        // The file has to be closed before it is damaged: an open connection could still answer
        // from pages it holds in memory.
        db.reset();
        ASSERT_EQ(test::DamageTheMiddle(fresh_.address), "");
        // Opening still succeeds, because the first page with the header and the schema is left
        // whole. The damage comes to light only when a query walks through the records.
        db = OpenDatabase(fresh_.address);
        ASSERT_TRUE(db);
    } else {
        // Asks the tested connection itself for the process that serves it, so that the second
        // connection below can end exactly that one.
        QSqlQuery pid(db->Sql());
        ASSERT_TRUE(pid.exec(QStringLiteral("SELECT pg_backend_pid()")) && pid.next());
        RawDatabase other(fresh_.address);
        other.Run(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid.value(0).toInt()));
    }
    const StationList list = ListStations(*db);
    EXPECT_TRUE(list.error.Failed());
    EXPECT_TRUE(list.stations.empty());
    const StationRecords records = ReadStationRecords(*db, STATION);
    EXPECT_TRUE(records.error.Failed());
    EXPECT_TRUE(records.records.empty());
    // After the break the connection must keep failing on PostgreSQL. For SQLite nothing is
    // claimed here, as the damage lies in the records, which this query may not need to touch.
    if (GetParam() == Backend::PostgreSQL) {
        EXPECT_TRUE(ReadsOfStation(*db, STATION).error.Failed());
    }
}

// A locked database is a delay, not a failure: the writer keeps its records and tries again at the
// next commit.
TEST(DatabaseDuringARead, AnotherWriterHoldingSqliteDelaysTheRecordsToTheNextCommit) {
    test::FreshDatabase fresh(Backend::SQLite);
    auto db = OpenDatabase(fresh.address);
    ASSERT_TRUE(db);
    // Every CommitIfDue is due.
    RecordWriter read(*db, Read(2026, 12, 17), milliseconds{0});
    read.Add({At(2026, 12, 1, 0, 0, 0), SampleLine(1, 12, 0, 0, 0)});
    {
        RawDatabase other(fresh.address);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, while a plain BEGIN would wait for
        // the first write and leave the way open for the commit below.
        other.Run(QStringLiteral("BEGIN IMMEDIATE"));
        read.CommitIfDue();
        EXPECT_FALSE(read.Failed()) << read.Problem().toStdString();
        EXPECT_EQ(read.Counts().newRecords, 0) << "held back, not lost";
        other.Run(QStringLiteral("COMMIT"));
    }
    read.Add({At(2026, 12, 2, 0, 0, 0), SampleLine(2, 12, 0, 0, 0)});
    read.CommitIfDue();
    // The record held back and the one added after the lock was released go in together.
    EXPECT_EQ(read.Counts().newRecords, 2);
    ASSERT_TRUE(read.Finish());
    EXPECT_EQ(ReadStationRecords(*db, STATION).records.size(), 2u);
}

// A sweep's modems begin their reads at the same moment, each with a connection of its own,
// on a history file that does not exist yet.
TEST(HistoryOfARead, ReadsBegunTogetherOnANewFileKeepEveryRecord) {
    constexpr int kReads = 8;
    for (int round = 0; round < 5; ++round) {
        test::FreshDatabase fresh(Backend::SQLite);
        std::vector<std::unique_ptr<ReadRecorder>> reads;
        for (int i = 0; i < kReads; ++i) {
            ReadInfo info = Read(2026, 5, 2);
            // A station for each read, so that each must report exactly one new record, whoever
            // comes first.
            info.station = STATION + QString::number(i);
            reads.push_back(
                std::make_unique<ReadRecorder>(ParseDatabaseLocation(fresh.address), info));
            reads.back()->AddFileLine(ArchiveFileLine(SampleLine(30, 4, 10, 0, 0, i), ","));
        }
        // A second loop, so that all eight recorders exist before the first is finished; finishing
        // each one where it is made would run them one after the other.
        for (auto& read : reads) {
            ASSERT_TRUE(read->Finish()) << read->Problem();
            EXPECT_EQ(read->Counts().newRecords, 1);
        }
    }
}

// What skzctl archive weighs before a clear: every line of the file stored, new or known.
TEST(HistoryOfARead, ALineNoCalendarHasAndATimeReadTwiceAreNotStored) {
    test::FreshDatabase fresh(Backend::SQLite);
    ReadRecorder recorder(ParseDatabaseLocation(fresh.address), Read(2026, 5, 2));
    std::string noDay = ArchiveFileLine(SampleLine(30, 4, 11, 0, 0), ",");
    // Turns 30.04 into 31.04, a day April does not have, and leaves the rest of the line well
    // formed. Were the text not found, `replace` would throw.
    noDay.replace(noDay.find("30.04"), 5, "31.04");
    // The third line repeats the time of the first with another seed. Of the four lines two are
    // stored; the impossible day and the repeated time are rejected.
    const std::vector<std::string> lines = {ArchiveFileLine(SampleLine(30, 4, 10, 0, 0, 1), ","),
                                            noDay,
                                            ArchiveFileLine(SampleLine(30, 4, 10, 0, 0, 3), ","),
                                            ArchiveFileLine(SampleLine(1, 5, 10, 0, 0, 2), ",")};
    for (const std::string& line : lines) {
        recorder.AddFileLine(line);
    }
    ASSERT_TRUE(recorder.Finish()) << recorder.Problem();
    const ReadCounts counts = recorder.Counts();
    EXPECT_EQ(counts.newRecords, 2);
    EXPECT_EQ(counts.known, 0);
    EXPECT_EQ(counts.rejected, 2);
    // Stored lines, 2, against lines in the file, 4: the comparison by which a caller can tell
    // that the history does not hold the whole file.
    EXPECT_LT(counts.newRecords + counts.known, static_cast<int>(lines.size()));
}

// The records reach the database while the read still runs, on every platform.
TEST(HistoryOfARead, IsCommittedWhileTheReadRuns) {
    test::FreshDatabase fresh(Backend::SQLite);
    RecorderLimits limits;
    // A short interval brings the commit within the wait below; the default might not come due
    // before the test gives up.
    limits.commitInterval = milliseconds{20};
    ReadRecorder recorder(ParseDatabaseLocation(fresh.address), Read(2026, 5, 2), limits);
    const auto db = OpenDatabase(fresh.address);
    ASSERT_TRUE(db);
    for (int hour = 0; hour < 3; ++hour) {
        recorder.AddFileLine(ArchiveFileLine(SampleLine(30, 4, hour, 0, 0, hour), ","));
    }
    // The records are looked for through a second connection, which sees only what has been
    // committed. Finish is not called until afterwards, so it cannot be the cause of the commit.
    EXPECT_TRUE(test::WaitFor([&] {
        return ReadStationRecords(*db, STATION).records.size() == 3u;
    })) << "the records were not committed before the read's end";
    // The read goes on after a commit: a further line is still taken and stored by Finish.
    recorder.AddFileLine(ArchiveFileLine(SampleLine(30, 4, 3, 0, 0, 3), ","));
    ASSERT_TRUE(recorder.Finish()) << recorder.Problem();
    EXPECT_EQ(ReadStationRecords(*db, STATION).records.size(), 4u);
}

// The writer's connection is opened, closed and removed on its own thread, which has ended
// when the read's end returns, finished or not.
TEST(HistoryOfARead, LeavesNoConnectionBehind) {
    test::FreshDatabase fresh(Backend::SQLite);
    // Connection names are shared by the whole process, so the list is compared with its state
    // before, not with an empty one.
    const QStringList before = QSqlDatabase::connectionNames();
    // Covers both ways a read can end: through Finish, and through the destructor alone when it is
    // abandoned.
    for (const bool finish : {true, false}) {
        {
            ReadRecorder recorder(ParseDatabaseLocation(fresh.address), Read(2026, 5, 2));
            recorder.AddFileLine(ArchiveFileLine(SampleLine(30, 4, 10, 0, 0), ","));
            if (finish) {
                ASSERT_TRUE(recorder.Finish()) << recorder.Problem();
            }
        }
        // Checked outside the block, once the recorder has been destroyed.
        EXPECT_EQ(QSqlDatabase::connectionNames(), before) << (finish ? "finished" : "abandoned");
    }
}

// Runs the DatabaseTest cases once for each database the build can reach. The plain TEST cases
// above choose SQLite themselves and run once.
INSTANTIATE_TEST_SUITE_P(Databases, DatabaseTest, ::testing::ValuesIn(test::ReachableBackends()),
                         test::BackendName);

// One address and what parsing must make of it. A text that is taken is compared by kind, host and
// port, a refused one by the facts in its error, so `postgres`, `host` and `port` of a refused row
// are not checked.
struct LocationCase {
    const char* name;
    const char* text;
    bool postgres;
    const char* host;
    // 0 when the address names no port.
    int port;
    // None when the text is taken; else the refusal with its facts.
    OpenFault fault;
    // The address as the error may show it, with *** in place of a password.
    const char* where;
    const char* scheme;
    // Kept as text, because a refused port such as 99999 is reported as it was written.
    const char* portWritten;
};

class DatabaseLocationTest : public testing::TestWithParam<LocationCase> {};

// Checks either the location or the refusal, and for a refusal also that no part of the password
// gets into the text shown to the user.
TEST_P(DatabaseLocationTest, AddressesAndFiles) {
    const LocationCase& row = GetParam();
    const LocationChoice choice = ParseDatabaseLocation(QString::fromUtf8(row.text));
    // A build without a PostgreSQL client refuses a sound address with the reason.
    if (row.postgres && row.fault == OpenFault::None && !HasPostgresClient()) {
        EXPECT_EQ(choice.error.fault, OpenFault::NoPostgresClient);
        return;
    }
    EXPECT_EQ(choice.error.fault, row.fault) << choice.error;
    if (row.fault != OpenFault::None) {
        EXPECT_EQ(choice.error.where.toStdString(), row.where);
        EXPECT_EQ(choice.error.scheme.toStdString(), row.scheme);
        EXPECT_EQ(choice.error.port.toStdString(), row.portWritten);
        EXPECT_EQ(choice.error.where.indexOf(QStringLiteral("secret")), -1);
        // Catches the tail of the password `se/c@ret`: splitting the address at the first @
        // instead of the last would leave `ret@db` in the message.
        EXPECT_EQ(choice.error.where.indexOf(QStringLiteral("ret@")), -1);
        return;
    }
    EXPECT_EQ(choice.location.kind == DatabaseLocation::Kind::PostgreSQL, row.postgres);
    EXPECT_EQ(choice.location.host.toStdString(), row.host);
    EXPECT_EQ(choice.location.port, row.port);
    EXPECT_EQ(choice.location.Describe().indexOf(QStringLiteral("postgres://")), -1);
}

constexpr OpenFault TAKEN = OpenFault::None;

INSTANTIATE_TEST_SUITE_P(
    Texts, DatabaseLocationTest,
    testing::ValuesIn(std::vector<LocationCase>{
        {"file", "/var/lib/skz/history.sqlite", false, "", 0, TAKEN, "", "", ""},
        {"windowsFile", "C://skz/history.sqlite", false, "", 0, TAKEN, "", "", ""},
        {"postgres", "postgresql://skz@db.example.org/fleet", true, "db.example.org", 0, TAKEN, "",
         "", ""},
        {"postgresPort", "postgresql://skz@db:5433/fleet", true, "db", 5433, TAKEN, "", "", ""},
        {"shortScheme", "postgres://skz@db:5433/fleet", true, "db", 5433, TAKEN, "", "", ""},
        {"shortSchemeCapitals", "Postgres://skz@db/fleet", true, "db", 0, TAKEN, "", "", ""},
        {"schemeCapitals", "PostgreSQL://skz@db/fleet", true, "db", 0, TAKEN, "", "", ""},
        {"socketFolder", "postgresql://skz@%2Frun%2Fpg/fleet", true, "/run/pg", 0, TAKEN, "", "",
         ""},
        {"password", "postgresql://skz:secret@db/fleet", true, "", 0, OpenFault::PasswordInAddress,
         "postgresql://skz:***@db/fleet", "", ""},
        {"emptyPassword", "postgresql://skz:@db/fleet", true, "", 0, OpenFault::PasswordInAddress,
         "postgresql://skz:***@db/fleet", "", ""},
        {"shortSchemePassword", "postgres://skz:secret@db/fleet", true, "", 0,
         OpenFault::PasswordInAddress, "postgres://skz:***@db/fleet", "", ""},
        {"passwordWithSlashAndAt", "postgresql://skz:se/c@ret@db/fleet", true, "", 0,
         OpenFault::PasswordInAddress, "postgresql://skz:***@db/fleet", "", ""},
        {"passwordParameter", "postgresql://skz@db/fleet?password=secret", true, "", 0,
         OpenFault::PasswordInAddress, "postgresql://skz@db/fleet?password=***", "", ""},
        {"keywordForm", "host=db user=skz password=secret dbname=fleet", false, "", 0,
         OpenFault::PasswordInAddress, "host=db user=skz password=*** dbname=fleet", "", ""},
        {"otherScheme", "mysql://skz@db/fleet", false, "", 0, OpenFault::ForeignScheme,
         "mysql://skz@db/fleet", "mysql", ""},
        {"otherSchemePassword", "mysql://root:secret@db/fleet", false, "", 0,
         OpenFault::ForeignScheme, "mysql://root:***@db/fleet", "mysql", ""},
        {"fileScheme", "file:///var/lib/skz/history.sqlite", false, "", 0, OpenFault::ForeignScheme,
         "file:///var/lib/skz/history.sqlite", "file", ""},
        {"noName", "postgresql://skz@db/", true, "", 0, OpenFault::NotPostgresAddress,
         "postgresql://skz@db/", "", ""},
        {"noUser", "postgresql://db/fleet", true, "", 0, OpenFault::NotPostgresAddress,
         "postgresql://db/fleet", "", ""},
        {"badPort", "postgresql://skz@db:99999/fleet", true, "", 0, OpenFault::NotTcpPort, "", "",
         "99999"},
        {"empty", "  ", false, "", 0, OpenFault::NoDatabaseNamed, "", "", ""},
    }),
    test::RowName{});

} // namespace
} // namespace skz::store
