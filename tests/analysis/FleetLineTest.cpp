/*
 * Checks how one station's analysis becomes a line of the fleet report and how such lines are
 * ordered. Hand-made hourly records go through AnalyseStation, and MakeFleetLine then judges the
 * result against a profile's limits over the same FROM and TO. The expected figures follow from
 * the records by counting hours, so a change to the records changes most expectations below. Times
 * and durations are in seconds.
 */
#include "analysis/fleet/FleetLine.h"

#include <gtest/gtest.h>

namespace skz::analysis::fleet {
namespace {

using namespace std::chrono;

constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 86'400;

Time At(year_month_day day, int hour) {
    return TimeOf(local_days{day} + hours{hour});
}

// Hourly records from 30.12.2025 00:00 to 01.01.2026 23:00, on in the band but: off at
// 02:00 on the 30th (one hour), off from 20:00 on the 31st to 04:00 on the 1st (nine hours
// across New Year) and on above the band from 10:00 to 12:00 on the 1st (three hours).
std::vector<StationRecord> NewYearRecords() {
    std::vector<StationRecord> records;
    for (Time at = At(2025y / December / 30, 0); at < At(2026y / January / 2, 0); at += HOUR) {
        // In the band by default: the potential of 120 is 1,20 V.
        StationRecord record{at, ArchState::On, 4800, 150, 120, 1260, 22000, 0};
        const bool offEarly = at == At(2025y / December / 30, 2);
        // The bound is 05:00 because the last off record, at 04:00, holds for its whole hour; the
        // run is nine records long.
        const bool offAcrossNewYear =
            at >= At(2025y / December / 31, 20) && at < At(2026y / January / 1, 5);
        if (offEarly || offAcrossNewYear) {
            record.state = ArchState::Off;
        }
        // Both ends are included, so the records of 10, 11 and 12 o'clock make three hours.
        if (at >= At(2026y / January / 1, 10) && at <= At(2026y / January / 1, 12)) {
            // 3,00 V, over the default band's upper limit of 2,50 V.
            record.potential = 300;
        }
        records.push_back(record);
    }
    return records;
}

// FROM to TO spans exactly two quarters, the last of 2025 and the first of 2026, with New Year as
// the border that the long outage crosses.
const Time FROM = TimeOf(local_days{2025y / October / 1});
const Time TO = TimeOf(local_days{2026y / April / 1});

StationAnalysis Analysed() {
    AnalysisRequest request;
    // Giving the period spares the analysis from deriving it from the steps between records; each
    // record then holds one hour.
    request.stationPeriod = HOUR;
    request.from = FROM;
    request.to = TO;
    return AnalyseStation(NewYearRecords(), request);
}

TEST(FleetLine, FiguresOfAnOutageAcrossNewYearCountedByHand) {
    const StationAnalysis analysis = Analysed();
    const FleetProfile& profile = *FindProfile(BuiltInProfiles(), DEFAULT_PROFILE);
    const std::int64_t lastRead = 1'700'000'000;
    const FleetLine line = MakeFleetLine({"0501", "Kyiv", lastRead, std::nullopt}, &analysis,
                                         profile, FROM, TO, lastRead + 80 * DAY + 5);
    EXPECT_FALSE(line.noRecords);
    EXPECT_EQ(line.Length(), TO - FROM);
    // Three days of 24 hourly records; the last one holds until midnight.
    EXPECT_EQ(line.recorded, 72 * HOUR);
    // 72 recorded hours less the 13 out of the band, which are 1 + 9 hours off and 3 above.
    EXPECT_EQ(line.inBand, 59 * HOUR);
    EXPECT_EQ(line.outOfBand, 13 * HOUR);
    // 30.12: one hour off, no more than the limit; 31.12: four hours; 01.01: five off and
    // three above the band.
    EXPECT_EQ(line.outOfBandDays, 2);
    ASSERT_EQ(line.outages.size(), 2u);
    EXPECT_EQ(line.outages[0], (FleetOutage{At(2025y / December / 30, 2),
                                            At(2025y / December / 30, 3), HOUR, false, 2025, 4}));
    // An outage belongs to the quarter it starts in, so this one counts for 2025 although five of
    // its hours fall in 2026.
    EXPECT_EQ(line.outages[1], (FleetOutage{At(2025y / December / 31, 20),
                                            At(2026y / January / 1, 5), 9 * HOUR, false, 2025, 4}));
    EXPECT_EQ(line.outageTime, 10 * HOUR);
    ASSERT_EQ(line.quarters.size(), 2u);
    // Time off is split at the quarter's border, but outages are counted where they start: 1 + 4
    // hours here and 5 in the next quarter, yet both outages and the full nine hours stand here.
    // Two outages exceed the default limit of one; nine hours stay under that of 80.
    EXPECT_EQ(line.quarters[0], (QuarterFigures{2025, 4, 5 * HOUR, 2, 9 * HOUR, true, false}));
    EXPECT_EQ(line.quarters[1], (QuarterFigures{2026, 1, 5 * HOUR, 0, 0, false, false}));
    // Only whole days count: the five seconds beyond 80 days are dropped. 80 is over the default
    // limit of 76, hence "overdue".
    EXPECT_EQ(line.daysSinceRead, 80);
    EXPECT_EQ(line.broken,
              (std::vector<std::string>{"out-of-band-days", "quarter-outages", "overdue"}));
}

TEST(FleetLine, EachRuleIsJudgedByItsOwnThreshold) {
    const StationAnalysis analysis = Analysed();
    struct Case {
        FleetProfile profile;
        std::int64_t daysSinceRead;
        std::vector<std::string> broken;
    };
    // Each profile below sets a single limit and leaves the others empty. An empty limit is not
    // judged, so whatever breaks comes from the one that was set.
    FleetProfile longOutage;
    longOutage.maxOutageSeconds = 8 * HOUR;
    // Two outages start in the last quarter of 2025; a limit equal to the count is kept.
    FleetProfile twoAQuarter;
    twoAQuarter.maxOutagesPerQuarter = 2;
    FleetProfile fourHoursADay;
    fourHoursADay.dailyOutOfBandLimit = 4 * HOUR;
    FleetProfile read76;
    read76.readIntervalDays = 76;
    // The nine-hour outage breaks the limit of eight, though neither quarter has more than five
    // hours off. A read 76 days old still meets a limit of 76, and one of 77 does not.
    const std::vector<Case> cases = {
        {FleetProfile{}, 1000, {}},
        {longOutage, 0, {"quarter-downtime"}},
        {twoAQuarter, 0, {}},
        // 31.12 is four hours out, not more; 01.01 eight.
        {fourHoursADay, 0, {"out-of-band-days"}},
        {read76, 76, {}},
        {read76, 77, {"overdue"}},
    };
    for (const auto& c : cases) {
        // The last read is at time 0, so the current time passed in is itself the age of the read.
        const FleetLine line = MakeFleetLine({"0501", "", 0, std::nullopt}, &analysis, c.profile,
                                             FROM, TO, c.daysSinceRead * DAY);
        EXPECT_EQ(line.broken, c.broken) << "days since read " << c.daysSinceRead;
    }
}

TEST(FleetLine, AStationWithoutRecordsOrReadsIsInException) {
    const FleetProfile& profile = *FindProfile(BuiltInProfiles(), "cfr-192");
    // A null analysis stands for a station without records. The line still gets its two quarters
    // and a coverage of 0, and a station with no read at all is overdue even though it has no
    // number of days to compare.
    const FleetLine line =
        MakeFleetLine({"0502", "", std::nullopt, std::nullopt}, nullptr, profile, FROM, TO, 0);
    EXPECT_TRUE(line.noRecords);
    EXPECT_EQ(line.recorded, 0);
    EXPECT_EQ(line.CoveragePercent(), 0.0);
    EXPECT_EQ(line.quarters.size(), 2u);
    EXPECT_EQ(line.daysSinceRead, std::nullopt);
    EXPECT_EQ(line.broken, (std::vector<std::string>{"no-record", "overdue"}));
}

TEST(FleetLine, WorstFirstByExceptionRulesThenTimeThenPhone) {
    const auto line = [](std::string phone, std::vector<std::string> broken,
                         std::int64_t outageTime) {
        FleetLine made;
        made.phone = std::move(phone);
        made.broken = std::move(broken);
        made.outageTime = outageTime;
        return made;
    };
    std::vector<FleetLine> lines = {line("1", {}, 50), line("2", {"overdue"}, 10),
                                    line("3", {"no-record", "overdue"}, 0),
                                    line("4", {"quarter-outages"}, 20), line("0", {"overdue"}, 10)};
    OrderWorstFirst(lines);
    std::vector<std::string> order;
    for (const auto& l : lines) {
        order.push_back(l.phone);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"3", "4", "0", "2", "1"}));
}

TEST(FleetLine, CallsMeanIsOverTheCallsMade) {
    // Without calls there is nothing to divide by, so there is no mean.
    EXPECT_EQ(CallFigures{}.MeanCallSeconds(), std::nullopt);
    // 90'000 ms over 3 calls is 30 s; the divisor is the first figure, not the 2 or the 1 after
    // it.
    EXPECT_EQ((CallFigures{3, 2, 1, "no-answer", 90'000, 4}.MeanCallSeconds()), 30.0);
}

} // namespace
} // namespace skz::analysis::fleet
