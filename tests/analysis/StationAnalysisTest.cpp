#include "analysis/StationAnalysis.h"

#include <gtest/gtest.h>

namespace skz::analysis {
namespace {

using namespace std::chrono;

constexpr std::int64_t MIN = 60;
constexpr std::int64_t HOUR = 3600;
// 10.03.2025 00:00, the day every case starts on.
const Time D = TimeOf(local_days{2025y / March / 10});

struct R {
    std::int64_t at; // seconds after D
    ArchState state = ArchState::On;
    std::int64_t potential = 120;
    std::int64_t energy = 0;
    std::int64_t battery = 1260;
    std::int64_t mains = 22000;
};

std::vector<StationRecord> Records(const std::vector<R>& rows) {
    std::vector<StationRecord> records;
    for (const auto& r : rows) {
        records.push_back(
            {D + r.at, r.state, 4800, 150, r.potential, r.battery, r.mains, r.energy});
    }
    return records;
}

struct ExpectedOutage {
    std::int64_t start; // after D
    std::int64_t end;
    bool alarm;
    std::int64_t lowestBattery;
};

struct Case {
    const char* name;
    std::vector<R> records;
    AnalysisRequest request;
    // Worked out by hand below each case.
    std::int64_t period;
    PeriodSource periodSource;
    std::int64_t from; // after D
    std::int64_t to;
    ClassTimes classes;
    std::vector<ExpectedOutage> outages = {};
    std::vector<std::pair<std::int64_t, std::int64_t>> gaps = {}; // start after D, length
    std::int64_t energy = 0;
    std::size_t setBacks = 0;
    std::int64_t batteryTime = 0;
};

AnalysisRequest Period(std::int64_t seconds) {
    AnalysisRequest request;
    request.stationPeriod = seconds;
    return request;
}

AnalysisRequest Between(Time from, Time to, std::int64_t period) {
    AnalysisRequest request = Period(period);
    request.from = from;
    request.to = to;
    return request;
}

std::vector<Case> Cases() {
    const auto off = ArchState::Off;
    const auto alarm = ArchState::Alarm;
    return {
        // Steps 600, 600, 2400 (> 2P: holds P), 600, last P. Held 5 x 600 = 3000 of
        // [0, 4200 + 600); no data 1800 from 1800 to 3600, a gap longer than 2P.
        {"GapLongerThanTwoPeriods",
         {{0}, {600}, {1200}, {3600}, {4200}},
         Period(600),
         600,
         PeriodSource::Station,
         0,
         4800,
         {3000, 0, 0, 0, 0, 1800},
         {},
         {{1800, 1800}}},
        // Steps 60, 120, 220, 600: the lower middle of the even count is 120 (the upper would
        // be 220). Holds 60, 120, 220 (<= 240), 120 (600 > 240), last 120: 640 of [0, 1120).
        {"EvenCountMedianIsTheLowerMiddle",
         {{0}, {60}, {180}, {400}, {1000}},
         {},
         120,
         PeriodSource::Median,
         0,
         1120,
         {640, 0, 0, 0, 0, 480},
         {},
         {{520, 480}}},
        // Off from 23:50 to 00:20 the next day: one run of three records, 1800 s, battery
        // lowest 12,20 V at midnight.
        {"OutageAcrossMidnight",
         {{-20 * MIN},
          {-10 * MIN, off, 120, 0, 1240},
          {0, off, 120, 0, 1220},
          {10 * MIN, off, 120, 0, 1230},
          {20 * MIN}},
         Period(600),
         600,
         PeriodSource::Station,
         -20 * MIN,
         30 * MIN,
         {1200, 0, 0, 0, 1800, 0},
         {{-10 * MIN, 20 * MIN, false, 1220}}},
        // Off, alarm, off, on: one outage that counts as an alarm.
        {"AlarmInsideAnOffRun",
         {{0, off}, {600, alarm}, {1200, off}, {1800}},
         Period(600),
         600,
         PeriodSource::Station,
         0,
         2400,
         {600, 0, 0, 600, 1200, 0},
         {{0, 1800, true, 1260}}},
        // Two off runs apart by a step of 3000 > 2P: two outages, and the gap between.
        {"GapBreaksAnOutage",
         {{0, off}, {600, off}, {3600, off}},
         Period(600),
         600,
         PeriodSource::Station,
         0,
         4200,
         {0, 0, 0, 0, 1800, 2400},
         {{0, 1200, false, 1260}, {3600, 4200, false, 1260}},
         {{1200, 2400}}},
        // 1000 -> 1100 -> 50 (set back: counts 0) -> 80.
        {"CounterSetBack",
         {{0, ArchState::On, 120, 1000},
          {600, ArchState::On, 120, 1100},
          {1200, ArchState::On, 120, 50},
          {1800, ArchState::On, 120, 80}},
         Period(600),
         600,
         PeriodSource::Station,
         0,
         2400,
         {2400, 0, 0, 0, 0, 0},
         {},
         {},
         130,
         1},
        // Band 0,90..2,50: 0,89 below, 0,90 and 2,50 in, 2,51 above; off does not count as
        // above whatever its potential. The mains of 100,00 V is on the battery, 100,01 not.
        {"BelowAndAboveTheBand",
         {{0, ArchState::On, 89, 0, 1260, 10000},
          {600, ArchState::On, 90, 0, 1260, 10001},
          {1200, ArchState::On, 250},
          {1800, ArchState::On, 251},
          {2400, off, 500, 0, 1260, 0}},
         Period(600),
         600,
         PeriodSource::Station,
         0,
         3000,
         {1200, 600, 600, 0, 600, 0},
         {{2400, 3000, false, 1260}},
         {},
         0,
         0,
         1200},
        // The step 600 is at most 2 x 300 and holds in full; the last record holds P = 300.
        {"LastRecordHoldsOnePeriod",
         {{0}, {600}},
         Period(300),
         300,
         PeriodSource::Station,
         0,
         900,
         {900, 0, 0, 0, 0, 0}},
        // One day [D, D + 1 day): the record at 23:55 the day before holds up to 00:05 (300
        // inside), the one at 00:05 holds P (the next step is far beyond 2P), the one at
        // 23:58 holds P clipped to 120. The energy pair from before the day does not count.
        {"ClippedAtBothEnds",
         {{-5 * MIN, ArchState::On, 120, 0},
          {5 * MIN, ArchState::On, 120, 10},
          {24 * HOUR - 2 * MIN, ArchState::On, 120, 25}},
         Between(D, D + 24 * HOUR, 600),
         600,
         PeriodSource::Station,
         0,
         24 * HOUR,
         {1020, 0, 0, 0, 0, 24 * HOUR - 1020},
         {},
         {{15 * MIN, 24 * HOUR - 15 * MIN - 2 * MIN}},
         15},
        // The second record at the same time is dropped, and the order does not matter.
        {"RepeatsAndDisorder",
         {{600, off}, {0}, {600}, {0, off}},
         Period(600),
         600,
         PeriodSource::Station,
         0,
         1200,
         {600, 0, 0, 0, 600, 0},
         {{600, 1200, false, 1260}}},
        // Nothing to learn a period from: 10 minutes are assumed.
        {"OneRecordAssumesTenMinutes",
         {{0}},
         {},
         600,
         PeriodSource::Assumed,
         0,
         600,
         {600, 0, 0, 0, 0, 0}},
    };
}

class StationAnalysisCases : public testing::TestWithParam<Case> {};

TEST_P(StationAnalysisCases, FiguresAsWorkedOutByHand) {
    const Case& c = GetParam();
    const StationAnalysis a = AnalyseStation(Records(c.records), c.request);
    EXPECT_EQ(a.period, c.period);
    EXPECT_EQ(a.periodSource, c.periodSource);
    EXPECT_EQ(a.from, D + c.from);
    EXPECT_EQ(a.to, D + c.to);
    EXPECT_EQ(a.classes.inBand, c.classes.inBand);
    EXPECT_EQ(a.classes.below, c.classes.below);
    EXPECT_EQ(a.classes.above, c.classes.above);
    EXPECT_EQ(a.classes.alarm, c.classes.alarm);
    EXPECT_EQ(a.classes.off, c.classes.off);
    EXPECT_EQ(a.classes.noData, c.classes.noData);
    EXPECT_EQ(a.classes.Total(), a.Length());

    ASSERT_EQ(a.outages.size(), c.outages.size());
    std::int64_t outageTime = 0;
    for (std::size_t i = 0; i < c.outages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.outages[i].start, D + c.outages[i].start);
        EXPECT_EQ(a.outages[i].end, D + c.outages[i].end);
        EXPECT_EQ(a.outages[i].duration, c.outages[i].end - c.outages[i].start);
        EXPECT_EQ(a.outages[i].alarm, c.outages[i].alarm);
        EXPECT_EQ(a.outages[i].lowestBattery, c.outages[i].lowestBattery);
        outageTime += a.outages[i].duration;
    }
    EXPECT_EQ(a.outageTime, outageTime);

    ASSERT_EQ(a.gaps.size(), c.gaps.size());
    for (std::size_t i = 0; i < c.gaps.size(); ++i) {
        EXPECT_EQ(a.gaps[i].start, D + c.gaps[i].first);
        EXPECT_EQ(a.gaps[i].length, c.gaps[i].second);
    }
    EXPECT_EQ(a.energy, c.energy);
    EXPECT_EQ(a.setBacks.size(), c.setBacks);
    EXPECT_EQ(a.batteryTime, c.batteryTime);

    // The daily rows add up to the totals.
    ClassTimes daily;
    std::int64_t dailyEnergy = 0;
    for (const auto& row : a.daily) {
        daily += row.classes;
        dailyEnergy += row.energy;
    }
    EXPECT_EQ(daily, a.classes);
    EXPECT_EQ(dailyEnergy, a.energy);
}

INSTANTIATE_TEST_SUITE_P(Archives, StationAnalysisCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(StationAnalysisTest, OutageAcrossMidnightSplitsIntoTwoDays) {
    const auto off = ArchState::Off;
    const StationAnalysis a = AnalyseStation(Records({{-20 * MIN, ArchState::On, 100},
                                                      {-10 * MIN, off},
                                                      {0, off},
                                                      {10 * MIN, off},
                                                      {20 * MIN, ArchState::On, 140}}),
                                             Period(600));
    ASSERT_EQ(a.daily.size(), 2U);
    EXPECT_EQ(a.daily[0].day, D - 24 * HOUR);
    EXPECT_EQ(a.daily[0].classes.inBand, 600);
    EXPECT_EQ(a.daily[0].classes.off, 600);
    EXPECT_EQ(a.daily[0].classes.noData, 0); // the period starts at 23:40
    EXPECT_EQ(a.daily[1].day, D);
    EXPECT_EQ(a.daily[1].classes.off, 1200);
    EXPECT_EQ(a.daily[1].classes.inBand, 600);
    ASSERT_TRUE(a.daily[1].potential);
    EXPECT_EQ(a.daily[1].potential->lowest, 140);
    EXPECT_DOUBLE_EQ(a.daily[1].potential->mean, 140.0);
}

TEST(StationAnalysisTest, DailyPotentialIsWeightedByTimeOn) {
    // 1,00 V held 1800 s, 1,60 V held 600 s, the off record after them does not count:
    // mean (100 x 1800 + 160 x 600) / 2400 = 115.
    const StationAnalysis a = AnalyseStation(
        Records({{0, ArchState::On, 100}, {1800, ArchState::On, 160}, {2400, ArchState::Off, 900}}),
        Period(1800));
    ASSERT_EQ(a.daily.size(), 1U);
    ASSERT_TRUE(a.daily[0].potential);
    EXPECT_EQ(a.daily[0].potential->lowest, 100);
    EXPECT_EQ(a.daily[0].potential->highest, 160);
    EXPECT_DOUBLE_EQ(a.daily[0].potential->mean, 115.0);
    EXPECT_EQ(a.potentialMax, 160);
}

TEST(StationAnalysisTest, DaysWithoutDataFoldIntoOneRow) {
    // 10.03 and 14.03 have data; 11.03 to 13.03 none: three rows.
    const StationAnalysis a =
        AnalyseStation(Records({{0}, {4 * 24 * HOUR}}), Between(D, D + 5 * 24 * HOUR, 600));
    ASSERT_EQ(a.daily.size(), 3U);
    EXPECT_EQ(a.daily[1].day, D + 24 * HOUR);
    EXPECT_EQ(a.daily[1].days, 3);
    EXPECT_EQ(a.daily[1].classes.noData, 3 * 24 * HOUR);
    EXPECT_EQ(a.daily[2].day, D + 4 * 24 * HOUR);
    EXPECT_EQ(a.classes.Total(), 5 * 24 * HOUR);
}

TEST(StationAnalysisTest, APeriodWithoutRecordsIsAllNoData) {
    const StationAnalysis a =
        AnalyseStation(Records({{-48 * HOUR}}), Between(D, D + 24 * HOUR, 600));
    EXPECT_TRUE(a.records.empty());
    EXPECT_EQ(a.classes.noData, 24 * HOUR);
    EXPECT_EQ(a.CompliancePercent(), 0.0);
    EXPECT_FALSE(a.ComplianceOfDataPercent());
    ASSERT_EQ(a.gaps.size(), 1U);
    EXPECT_EQ(a.gaps[0].length, 24 * HOUR);
}

} // namespace
} // namespace skz::analysis
