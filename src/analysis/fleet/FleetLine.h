#pragma once

// A station's line of the fleet's record over a span: figures taken from the station report's
// analysis of the same span (so that the line agrees with the report), judged against a
// profile. One function makes a line; the table, the CSV files and any other face show it.

#include "analysis/StationAnalysis.h"
#include "analysis/fleet/FleetProfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz::analysis::fleet {

// The rules' short names, as a line lists those it breaks.
inline constexpr std::string_view RULE_NO_RECORD = "no-record";
inline constexpr std::string_view RULE_OUT_OF_BAND_DAYS = "out-of-band-days";
inline constexpr std::string_view RULE_QUARTER_OUTAGES = "quarter-outages";
inline constexpr std::string_view RULE_QUARTER_DOWNTIME = "quarter-downtime";
inline constexpr std::string_view RULE_OVERDUE = "overdue";

// The sweep queue's calls of a station, when the history keeps a queue.
struct CallFigures {
    std::int64_t calls = 0;
    std::int64_t answered = 0; // the call reached the station
    std::int64_t failed = 0;
    std::string lastFailure; // the last failed call's outcome and problem; empty without one
    std::int64_t callMilliseconds = 0; // of every call
    std::int64_t billedMinutes = 0;    // each call rounded up to a whole minute

    std::optional<double> MeanCallSeconds() const;
    friend bool operator==(const CallFigures&, const CallFigures&) = default;
};

// One outage of the analysis, with the calendar quarter it starts in.
struct FleetOutage {
    Time start = 0;
    Time end = 0;
    std::int64_t duration = 0;
    bool alarm = false;
    int year = 0;
    int quarter = 0; // 1..4

    friend bool operator==(const FleetOutage&, const FleetOutage&) = default;
};

// A calendar quarter that the span meets, against the downtime budget.
struct QuarterFigures {
    int year = 0;
    int quarter = 0;
    std::int64_t downtime = 0; // outage time inside the quarter (and the span)
    std::int64_t outages = 0;  // outages that start in it
    std::int64_t longestOutage = 0;
    bool tooMany = false; // more outages than the profile allows
    bool tooLong = false; // an outage longer than the profile allows

    friend bool operator==(const QuarterFigures&, const QuarterFigures&) = default;
};

// What is known of a station besides its records.
struct StationFacts {
    std::string phone;
    std::string name;
    std::optional<std::int64_t> lastRead; // seconds since 1970, UTC
    std::optional<CallFigures> calls;     // none: the history keeps no queue
};

struct FleetLine {
    std::string phone;
    std::string name;
    std::string profile;
    Time from = 0; // the span [from, to)
    Time to = 0;
    bool noRecords = false; // no record falls in the span

    // The analysis' figures.
    std::int64_t period = 0;
    std::int64_t recorded = 0; // time with data
    std::int64_t inBand = 0;
    std::int64_t outOfBand = 0;     // time with data not on in the band
    std::int64_t outOfBandDays = 0; // days out of protection longer than the daily limit
    std::int64_t outageTime = 0;
    std::vector<FleetOutage> outages;
    std::vector<QuarterFigures> quarters;
    std::int64_t batteryTime = 0;
    std::int64_t energy = 0; // hundredths of a kilowatt-hour

    std::optional<std::int64_t> lastRead; // seconds since 1970, UTC
    std::optional<std::int64_t> daysSinceRead;
    std::optional<CallFigures> calls;

    // The rules broken, in the order of the RULE_ names above.
    std::vector<std::string> broken;

    std::int64_t Length() const { return to - from; }
    bool InException() const { return !broken.empty(); }
    std::optional<double> CoveragePercent() const;
    std::optional<double> InBandPercent() const;
};

// The line of a station; `analysis` none for a station without a record in [from, to).
// `now` (seconds since 1970, UTC) is the day the days since the last read are counted to.
FleetLine MakeFleetLine(const StationFacts& facts, const StationAnalysis* analysis,
                        const FleetProfile& profile, Time from, Time to, std::int64_t now);

// In exception first, then by more rules broken, then by more outage and out-of-band time,
// then by phone.
void OrderWorstFirst(std::vector<FleetLine>& lines);

// The calendar quarter of a wall-clock time: {year, 1..4}.
struct Quarter {
    int year = 0;
    int quarter = 0;
    friend auto operator<=>(const Quarter&, const Quarter&) = default;
};
Quarter QuarterOf(Time time);
Time QuarterStart(Quarter quarter);
Quarter NextQuarter(Quarter quarter);

} // namespace skz::analysis::fleet
