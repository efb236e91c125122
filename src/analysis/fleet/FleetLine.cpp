/*
 * Condenses one station's analysis into a single line, judges it against a profile's thresholds,
 * and ranks lines so the worst come first. MakeFleetLine fills the line in stages that build on
 * each other: figures and outages are copied from the analysis, quarters are worked out from those
 * outages, and the rules are judged last, from the quarters and the days since the last read. A
 * Quarter is a plain year and number, which the helpers at the end convert to and from wall-clock
 * time.
 */
#include "analysis/fleet/FleetLine.h"

#include <algorithm>
#include <tuple>

namespace skz::analysis::fleet {

namespace {

constexpr int QUARTERS_A_YEAR = 4;
constexpr int MONTHS_A_QUARTER = 3;

double Percent(std::int64_t part, std::int64_t whole) {
    return 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

void TakeFigures(FleetLine& line, const StationAnalysis& analysis, const FleetProfile& profile) {
    line.period = analysis.period;
    line.recorded = analysis.classes.WithData();
    line.inBand = analysis.classes.inBand;
    line.outOfBand = analysis.classes.WithData() - analysis.classes.inBand;
    line.outageTime = analysis.outageTime;
    line.batteryTime = analysis.batteryTime;
    line.energy = analysis.energy;
    if (profile.dailyOutOfBandLimit) {
        for (const DailyRow& day : analysis.daily) {
            // Alarm and off time count as out of band here, while time without data counts neither
            // way, so a folded row of empty days comes to 0.
            if (day.classes.WithData() - day.classes.inBand > *profile.dailyOutOfBandLimit) {
                ++line.outOfBandDays;
            }
        }
    }
    for (const Outage& outage : analysis.outages) {
        const Quarter quarter = QuarterOf(outage.start);
        line.outages.push_back({outage.start, outage.end, outage.duration, outage.alarm,
                                quarter.year, quarter.quarter});
    }
}

void FillQuarters(FleetLine& line, const FleetProfile& profile) {
    if (line.to <= line.from) {
        return;
    }
    // The end is exclusive, so a span ending at 00:00 on 1 April stops at the first quarter.
    const Quarter last = QuarterOf(line.to - 1);
    for (Quarter quarter = QuarterOf(line.from); quarter <= last; quarter = NextQuarter(quarter)) {
        QuarterFigures figures{quarter.year, quarter.quarter, 0, 0, 0, false, false};
        const Time start = QuarterStart(quarter);
        const Time end = QuarterStart(NextQuarter(quarter));
        for (const FleetOutage& outage : line.outages) {
            // Downtime is split by overlap, but the count and the full duration go to the quarter
            // the outage starts in. One from 23:00 on 31 March to 02:00 on 1 April adds 3600 to
            // the first quarter and 7200 to the second, yet counts once, as 10800, in the first.
            figures.downtime += std::max<std::int64_t>(0, std::min(end, outage.end) -
                                                              std::max(start, outage.start));
            if (outage.year == quarter.year && outage.quarter == quarter.quarter) {
                ++figures.outages;
                figures.longestOutage = std::max(figures.longestOutage, outage.duration);
            }
        }
        figures.tooMany =
            profile.maxOutagesPerQuarter && figures.outages > *profile.maxOutagesPerQuarter;
        figures.tooLong =
            profile.maxOutageSeconds && figures.longestOutage > *profile.maxOutageSeconds;
        line.quarters.push_back(figures);
    }
}

void JudgeLine(FleetLine& line, const FleetProfile& profile) {
    const auto broken = [&line](std::string_view rule) { line.broken.emplace_back(rule); };
    if (line.noRecords) {
        broken(RULE_NO_RECORD);
    }
    if (line.outOfBandDays > 0) {
        broken(RULE_OUT_OF_BAND_DAYS);
    }
    if (std::any_of(line.quarters.begin(), line.quarters.end(),
                    [](const QuarterFigures& q) { return q.tooMany; })) {
        broken(RULE_QUARTER_OUTAGES);
    }
    // Tests the longest single outage, not the quarter's summed downtime: with a limit of 80
    // hours, two outages of 50 hours do not break it.
    if (std::any_of(line.quarters.begin(), line.quarters.end(),
                    [](const QuarterFigures& q) { return q.tooLong; })) {
        broken(RULE_QUARTER_DOWNTIME);
    }
    // A station with no known read is overdue whenever the profile sets an interval.
    if (profile.readIntervalDays &&
        (!line.daysSinceRead || *line.daysSinceRead > *profile.readIntervalDays)) {
        broken(RULE_OVERDUE);
    }
}

} // namespace

std::optional<double> CallFigures::MeanCallSeconds() const {
    if (calls == 0) {
        return std::nullopt;
    }
    return static_cast<double>(callMilliseconds) / 1000.0 / static_cast<double>(calls);
}

std::optional<double> FleetLine::CoveragePercent() const {
    return Length() > 0 ? std::optional(Percent(recorded, Length())) : std::nullopt;
}

std::optional<double> FleetLine::InBandPercent() const {
    return Length() > 0 ? std::optional(Percent(inBand, Length())) : std::nullopt;
}

FleetLine MakeFleetLine(const StationFacts& facts, const StationAnalysis* analysis,
                        const FleetProfile& profile, Time from, Time to, std::int64_t now) {
    FleetLine line;
    line.phone = facts.phone;
    line.name = facts.name;
    line.profile = profile.name;
    line.from = from;
    line.to = to;
    // A null analysis and one without records are treated alike: the figures stay at zero, the
    // quarters are still listed, and the no-record rule is broken.
    line.noRecords = analysis == nullptr || analysis->records.empty();
    if (!line.noRecords) {
        TakeFigures(line, *analysis, profile);
    }
    FillQuarters(line, profile);
    line.lastRead = facts.lastRead;
    if (facts.lastRead) {
        // Whole days only: 76 days and 23 hours count as 76, which a limit of 76 still allows.
        line.daysSinceRead = (now - *facts.lastRead) / SECONDS_PER_DAY;
    }
    line.calls = facts.calls;
    JudgeLine(line, profile);
    return line;
}

void OrderWorstFirst(std::vector<FleetLine>& lines) {
    const auto badness = [](const FleetLine& line) {
        // Tuples compare element by element and true exceeds false, so a later element matters
        // only when the earlier ones tie.
        return std::make_tuple(line.InException(), line.broken.size(),
                               line.outageTime + line.outOfBand);
    };
    std::stable_sort(lines.begin(), lines.end(),
                     [&badness](const FleetLine& a, const FleetLine& b) {
                         const auto worseA = badness(a);
                         const auto worseB = badness(b);
                         if (worseA != worseB) {
                             return worseA > worseB;
                         }
                         return a.phone < b.phone;
                     });
}

Quarter QuarterOf(Time time) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(LocalTimeOf(time))};
    // November gives (11 - 1) / 3 + 1 = 4. Flooring to days keeps times before 1970 on the right
    // date.
    return {static_cast<int>(day.year()),
            static_cast<int>((static_cast<unsigned>(day.month()) - 1) / MONTHS_A_QUARTER) + 1};
}

Time QuarterStart(Quarter quarter) {
    // The first month of the quarter: quarter 4 gives 3 * 3 + 1 = 10, October.
    const auto month = static_cast<unsigned>((quarter.quarter - 1) * MONTHS_A_QUARTER + 1);
    return TimeOf(
        std::chrono::local_days{std::chrono::year{quarter.year} / std::chrono::month{month} / 1});
}

Quarter NextQuarter(Quarter quarter) {
    return quarter.quarter == QUARTERS_A_YEAR ? Quarter{quarter.year + 1, 1}
                                              : Quarter{quarter.year, quarter.quarter + 1};
}

} // namespace skz::analysis::fleet
