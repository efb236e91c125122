// The fleet's record of a small fleet in a real history, SQLite and PostgreSQL: each station's
// figures counted by hand, and each line equal to the station report's own figures.

#include "station/fleet/FleetRecord.h"

#include "DatabaseBackends.h"
#include "FleetFixture.h"
#include "StoreErrorPrint.h"
#include "station/report/StationReportInput.h"
#include "store/DatabaseLocation.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace std::chrono;
using analysis::fleet::FleetLine;
using test::Backend;

constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 86'400;
// The end is exclusive: midnight of 1 April takes in the whole of 31 March, so TO - FROM is 182
// days (31 + 30 + 31 + 31 + 28 + 31).
const analysis::Time FROM = analysis::TimeOf(local_days{2025y / October / 1});
const analysis::Time TO = analysis::TimeOf(local_days{2026y / April / 1});

// Station time as the records carry it, with no time zone applied, so an expected moment reads
// like the hours listed in the fixture.
analysis::Time At(year_month_day day, int hour, int minute = 0) {
    return analysis::TimeOf(local_days{day} + hours{hour} + minutes{minute});
}

class FleetRecordTest : public ::testing::TestWithParam<Backend> {
protected:
    // The assertion has to come before the write: on a failed open it leaves SetUp, so the empty
    // db is not dereferenced, and gtest then skips the test body.
    void SetUp() override {
        opened_ = store::Database::Open(store::ParseDatabaseLocation(history_.address).location);
        ASSERT_TRUE(opened_.db) << opened_.error;
        test::WriteFleet(*opened_.db);
    }

    // Reads the whole fleet: no station list is set, so the stations come from the history. The
    // moment "now" is fixed, which keeps the days since a read the same on whatever day the test
    // runs.
    FleetRecord Record() {
        FleetRequest request;
        request.from = FROM;
        request.to = TO;
        request.profiles = analysis::fleet::BuiltInProfiles();
        request.now = test::FleetNow();
        return ReadFleetRecord(*opened_.db, request);
    }

    // A missing phone is reported as a failure and an empty line is returned, so the test goes on.
    // A caller that indexes outages or quarters must therefore assert their size first.
    static FleetLine LineOf(const FleetRecord& record, const QString& phone) {
        for (const auto& line : record.lines) {
            if (line.phone == phone.toStdString()) {
                return line;
            }
        }
        ADD_FAILURE() << "no line of " << phone.toStdString();
        return {};
    }

    // Declared before opened_ and so destroyed after it: the store lets go of the database before
    // the fixture that holds its address and folder goes away.
    test::FreshDatabase history_{GetParam()};
    store::Database::Opened opened_;
};

// The lines run from three broken rules down to none. The two stations that break no rule still
// have their lines, here in the order of their phones.
TEST_P(FleetRecordTest, EveryStationIsListedWorstFirst) {
    const FleetRecord record = Record();
    ASSERT_FALSE(record.error.Failed()) << record.error;
    std::vector<std::string> order;
    for (const auto& line : record.lines) {
        // Each line becomes "phone:rule,rule", so one comparison checks the order of the stations,
        // the rules broken and the order of the rules; a line in good order ends at the colon.
        order.push_back(line.phone + ":" + [&line] {
            std::string rules;
            for (const auto& rule : line.broken) {
                rules += (rules.empty() ? "" : ",") + rule;
            }
            return rules;
        }());
    }
    EXPECT_EQ(order, (std::vector<std::string>{
                         "0501000001:out-of-band-days,quarter-outages,overdue",
                         "0501000004:no-record,overdue",
                         "0501000002:overdue",
                         "0501000003:",
                         "0501000005:",
                     }));
}

// 72 hourly records each hold one hour. Out of band are 1 h on the 30th, 9 h from the 20:00 to the
// 04:00 record and 3 h above the band: 13 h, leaving 59. The outage ends at 05:00, not 04:00,
// because the last off record holds until the next one.
TEST_P(FleetRecordTest, AnOutageAcrossNewYear) {
    const FleetRecord record = Record();
    const FleetLine line = LineOf(record, test::NEW_YEAR);
    EXPECT_EQ(line.name, "New Year");
    EXPECT_EQ(line.profile, "default");
    EXPECT_EQ(line.period, HOUR);
    EXPECT_EQ(line.recorded, 72 * HOUR);
    EXPECT_EQ(line.inBand, 59 * HOUR);
    EXPECT_EQ(line.outOfBand, 13 * HOUR);
    EXPECT_EQ(line.outOfBandDays, 2); // 31.12: 4 h off; 01.01: 5 h off, 3 h above
    ASSERT_EQ(line.outages.size(), 2u);
    EXPECT_EQ(line.outages[1].start, At(2025y / December / 31, 20));
    EXPECT_EQ(line.outages[1].end, At(2026y / January / 1, 5));
    EXPECT_EQ(line.outages[1].duration, 9 * HOUR);
    EXPECT_EQ(line.outages[1].quarter, 4);
    ASSERT_EQ(line.quarters.size(), 2u);
    // Downtime is split at New Year while an outage is counted once, in the quarter it starts in.
    // The fourth quarter has 1 h + 4 h and both outages; the first has the 5 h from 00:00 to 05:00
    // and no outage of its own.
    EXPECT_EQ(line.quarters[0].downtime, 5 * HOUR);
    EXPECT_EQ(line.quarters[0].outages, 2);
    EXPECT_EQ(line.quarters[1].downtime, 5 * HOUR);
    EXPECT_EQ(line.quarters[1].outages, 0);
    EXPECT_EQ(line.daysSinceRead, 89);
}

// Sorted by time, the 27 records interleave: nine hold an hour up to 09:00, five hold half an hour
// up to 11:30, and thirteen hold an hour from there. That is 9 + 2.5 + 13 = 24.5 h, the last hold
// running to 00:30 of the next day. The off record of 10:30 is cut short by the one of 11:00,
// hence the outage of half an hour.
TEST_P(FleetRecordTest, AClockSetBackInsideADay) {
    const FleetLine line = LineOf(Record(), test::CLOCK_BACK);
    // 00:00 .. 23:30 and the last record's hour: half-hour holds from 09:00 to 11:30.
    EXPECT_EQ(line.recorded, 24 * HOUR + HOUR / 2);
    EXPECT_EQ(line.inBand, 24 * HOUR);
    ASSERT_EQ(line.outages.size(), 1u);
    EXPECT_EQ(line.outages[0].start, At(2025y / November / 10, 10, 30));
    EXPECT_EQ(line.outages[0].duration, HOUR / 2);
    EXPECT_EQ(line.outOfBandDays, 0);
    EXPECT_EQ(line.daysSinceRead, 141);
}

// The two reads hold 24 records for 18 different hours. Were the second read's off records to win,
// 06:00 .. 11:00 would be an outage and only 12 h in band.
TEST_P(FleetRecordTest, TwoReadsOfTheSameHoursCountOnce) {
    const FleetLine line = LineOf(Record(), test::OVERLAPPING);
    EXPECT_EQ(line.recorded, 18 * HOUR);
    EXPECT_EQ(line.inBand, 18 * HOUR) << "the first read's records stay";
    EXPECT_TRUE(line.outages.empty());
    EXPECT_EQ(line.daysSinceRead, 58); // 01.02.2026 18:00 UTC
    EXPECT_FALSE(line.InException());
}

// The length stays that of the span asked for, even with nothing recorded in it, and the days
// since the read reach back before the span: 305 days before 01.04.2026 is 31.05.2025.
TEST_P(FleetRecordTest, AStationWithoutRecordsInTheSpanIsKept) {
    const FleetLine line = LineOf(Record(), test::NO_RECORDS);
    EXPECT_TRUE(line.noRecords);
    EXPECT_EQ(line.recorded, 0);
    EXPECT_EQ(line.Length(), TO - FROM);
    EXPECT_EQ(line.daysSinceRead, 305);
}

// 92 days of 182 are recorded, and the empty second half alone does not put the station in
// exception.
TEST_P(FleetRecordTest, AStationReadInTheFirstHalfOnly) {
    const FleetLine line = LineOf(Record(), test::FIRST_HALF);
    EXPECT_EQ(line.name, "Первая половина");
    EXPECT_EQ(line.Length(), 182 * DAY);
    EXPECT_EQ(line.recorded, 92 * DAY);
    EXPECT_EQ(line.inBand, 92 * DAY);
    EXPECT_EQ(line.batteryTime, 6 * HOUR);
    // The counter's rise from first to last record: 2208 hourly records make 2207 steps, in
    // hundredths.
    EXPECT_EQ(line.energy, 92 * 24 - 1);
    // Counted from the read, not from the last record, which lies about 90 days back.
    EXPECT_EQ(line.daysSinceRead, 12);
    EXPECT_FALSE(line.InException());
}

// A window's cancel button: the reading stops before the next station, the lines read so far
// not offered as the record.
TEST_P(FleetRecordTest, AStopAsksBeforeEachStation) {
    FleetRequest request;
    request.from = FROM;
    request.to = TO;
    request.profiles = analysis::fleet::BuiltInProfiles();
    request.now = test::FleetNow();
    std::size_t asked = 0;
    std::size_t lastDone = 0;
    // The third question is answered with a stop. Two stations are done by then, and a count still
    // at 3 afterwards shows that nothing more was asked. The stop is told by its own flag and is
    // not an error.
    const FleetRecord record = ReadFleetRecord(
        *opened_.db, request, [&lastDone](std::size_t done, std::size_t) { lastDone = done; },
        [&asked] { return ++asked == 3; });
    EXPECT_TRUE(record.stopped);
    EXPECT_FALSE(record.error.Failed());
    EXPECT_EQ(asked, 3u);
    EXPECT_EQ(lastDone, 2u);
    EXPECT_EQ(record.lines.size(), 2u);

    // The same request without a progress callback, never stopped, gives all five stations.
    const FleetRecord whole = ReadFleetRecord(*opened_.db, request, {}, [] { return false; });
    EXPECT_FALSE(whole.stopped);
    EXPECT_EQ(whole.lines.size(), 5u);
}

TEST_P(FleetRecordTest, AListedStationTheHistoryLacksHasNoRecordAndItsOwnProfile) {
    FleetRequest request;
    request.from = FROM;
    request.to = TO;
    request.profiles = analysis::fleet::BuiltInProfiles();
    request.now = test::FleetNow();
    // A list replaces the history's own stations, so two lines come back and not five. Each entry
    // is phone, name and profile.
    request.stations = std::vector<FleetStation>{{"0509999999", "Ghost", "cfr-192"},
                                                 {"0501000003", "Listed", "uni-11094"}};
    ASSERT_EQ(UnknownProfile(request), "");
    const FleetRecord record = ReadFleetRecord(*opened_.db, request);
    ASSERT_FALSE(record.error.Failed()) << record.error;
    ASSERT_EQ(record.lines.size(), 2u);
    EXPECT_EQ(record.lines[0].phone, "0509999999");
    EXPECT_EQ(record.lines[0].name, "Ghost");
    EXPECT_EQ(record.lines[0].profile, "cfr-192");
    EXPECT_TRUE(record.lines[0].noRecords);
    EXPECT_EQ(record.lines[0].broken, (std::vector<std::string>{"no-record", "overdue"}));
    EXPECT_EQ(record.lines[1].name, "Listed") << "the history gives the station no name";
    EXPECT_EQ(record.lines[1].profile, "uni-11094");
    EXPECT_FALSE(record.lines[1].InException());

    // The check names the first profile missing from the request's set, and an empty string means
    // that all are known.
    request.stations->front().profile = "iso-15589";
    EXPECT_EQ(UnknownProfile(request), "iso-15589");
}

TEST_P(FleetRecordTest, EachLineHasItsStationReportsFigures) {
    const FleetRecord record = Record();
    for (const FleetLine& line : record.lines) {
        if (line.noRecords) {
            continue;
        }
        // Only the span is set; all else keeps its defaults. The fleet's reading has to arrive at
        // the same figures as this separate path through the station report.
        analysis::AnalysisRequest request;
        request.from = FROM;
        request.to = TO;
        const StationReportInput input =
            ReadStationReportInput(*opened_.db, QString::fromStdString(line.phone), request);
        // Guards the dereference below; a failure here ends the whole test, not just this
        // station's turn.
        ASSERT_TRUE(input.input) << input.error;
        const analysis::StationAnalysis a =
            report::MakeReportDocument(*input.input, request, 0).analysis;
        SCOPED_TRACE(line.phone);
        EXPECT_EQ(line.period, a.period);
        EXPECT_EQ(line.recorded, a.classes.WithData());
        EXPECT_EQ(line.inBand, a.classes.inBand);
        EXPECT_EQ(line.outageTime, a.outageTime);
        EXPECT_EQ(line.outages.size(), a.outages.size());
        EXPECT_EQ(line.batteryTime, a.batteryTime);
        EXPECT_EQ(line.energy, a.energy);
    }
}

// The sweep queue's calls: in a PostgreSQL history, the calls of its rounds; a SQLite one
// keeps no queue and the calls are absent, not none.
TEST_P(FleetRecordTest, CallsComeFromTheQueuesRounds) {
    if (GetParam() == Backend::SQLite) {
        const FleetRecord record = Record();
        EXPECT_FALSE(record.callsKept);
        EXPECT_EQ(LineOf(record, test::OVERLAPPING).calls, std::nullopt);
        return;
    }
    {
        // The block closes this second connection before the record is read. The history is fresh,
        // so there is exactly one round, and selecting the id from sweep_rounds inserts one row
        // each time.
        test::RawDatabase raw(history_.address);
        raw.Run("INSERT INTO sweep_queues (name, created_ms) VALUES ('night', 0)");
        raw.Run("INSERT INTO sweep_rounds (queue, opened_ms, opened_by) VALUES ('night', 0, 'a')");
        raw.Run("INSERT INTO sweep_round_stations (round_id, phone, name, speed, position, state)"
                " SELECT id, '0501000003', 'c', '9600', 0, 'done' FROM sweep_rounds");
        // 01.02.2026 12:00 UTC: 95 s, answered; 30 s unanswered; 120 s, answered.
        const std::int64_t noon = 1'769'947'200'000;
        for (const auto& [outcome, problem, offset, length] :
             {std::tuple{"ok", "", 0, 95'000}, std::tuple{"no-answer", "no carrier", 1, 30'000},
              std::tuple{"ok", "", 2, 120'000}}) {
            // Each single arg() fills the lowest marker left, so the order of the calls matters:
            // start, end, then the two texts together.
            raw.Run(QStringLiteral("INSERT INTO sweep_calls (round_id, phone, attempt, collector,"
                                   " modem, started_ms, ended_ms, outcome, problem)"
                                   " SELECT id, '0501000003', 1, 'a', 'm', %1, %2, '%3', '%4'"
                                   " FROM sweep_rounds")
                        .arg(noon + offset * HOUR * 1000)
                        .arg(noon + offset * HOUR * 1000 + length)
                        .arg(QString::fromLatin1(outcome), QString::fromLatin1(problem)));
        }
    }
    const FleetRecord record = Record();
    ASSERT_FALSE(record.error.Failed()) << record.error;
    EXPECT_TRUE(record.callsKept);
    // 245'000 ms is 95 + 30 + 120 s: the unanswered call's time counts too. The problem text joins
    // that call's outcome and problem.
    EXPECT_EQ(LineOf(record, test::OVERLAPPING).calls,
              (analysis::fleet::CallFigures{3, 2, 1, "no-answer: no carrier", 245'000, 5}));
    EXPECT_EQ(LineOf(record, test::FIRST_HALF).calls, std::nullopt)
        << "a station no round held has no calls to show";
}

// Without a PostgreSQL client the list holds SQLite alone, so the PostgreSQL variants are not
// registered at all rather than failing.
INSTANTIATE_TEST_SUITE_P(Fleet, FleetRecordTest, ::testing::ValuesIn(test::ReachableBackends()),
                         test::BackendName);

} // namespace
} // namespace skz
