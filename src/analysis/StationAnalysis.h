#pragma once

// The report's computations on a station's records: what share of the period [A, B) the pipe
// was protected, when and how long the station was down, how long it ran on its battery and
// how much energy it used, in total and day by day.
//
// Record i stands for [t_i, t_i + h_i): h_i is the step to the next record when that is at
// most twice the archiving period P, else P; the last record holds P. Every hold is clipped
// to [A, B) (and to a day for the daily figures); time no record holds is "no data".

#include "analysis/Band.h"
#include "analysis/StationRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace skz::analysis {

// Taken when the records give no step at all (none or one record) and the station's period
// is not known: the station's usual 10 minutes.
inline constexpr std::int64_t ASSUMED_PERIOD = 600;

struct AnalysisRequest {
    // The archiving period read from the station with the archive, in seconds.
    std::optional<std::int64_t> stationPeriod;
    // A and B; without them, the first record's time and the last record's time plus P.
    std::optional<Time> from;
    std::optional<Time> to;
    Band band = DefaultBand();
};

enum class PeriodSource { Station, Median, Assumed };

// Held time by class, in seconds; with noData they add up to B - A.
struct ClassTimes {
    std::int64_t inBand = 0; // on, lo <= E <= hi
    std::int64_t below = 0;  // on, E < lo: under-protection
    std::int64_t above = 0;  // on, E > hi: over-protection
    std::int64_t alarm = 0;
    std::int64_t off = 0;
    std::int64_t noData = 0;

    std::int64_t On() const { return inBand + below + above; }
    std::int64_t WithData() const { return On() + alarm + off; }
    std::int64_t Total() const { return WithData() + noData; }

    ClassTimes& operator+=(const ClassTimes& other);
    friend bool operator==(const ClassTimes&, const ClassTimes&) = default;
};

struct Outage {
    Time start = 0;
    Time end = 0;
    std::int64_t duration = 0;
    bool alarm = false; // any record of the run an alarm; else the station was off
    std::int64_t lowestBattery = 0;
    Time lowestBatteryAt = 0;
    std::size_t records = 0;
};

struct Gap {
    Time start = 0;
    std::int64_t length = 0;
};

struct CounterSetBack {
    Time at = 0; // the record that shows the lower count
    std::int64_t from = 0;
    std::int64_t to = 0;
};

struct PotentialFigures {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    double mean = 0; // weighted by held time
};

// One calendar day, or a run of whole days without any data folded into one row.
struct DailyRow {
    Time day = 0; // 00:00 of the first day
    std::int64_t days = 1;
    ClassTimes classes;
    std::int64_t energy = 0;                   // hundredths of a kilowatt-hour
    std::optional<PotentialFigures> potential; // over the time on
};

struct Reading {
    std::int64_t value = 0;
    Time at = 0;
};

struct StationAnalysis {
    Time from = 0; // A
    Time to = 0;   // B
    Band band;
    std::int64_t period = ASSUMED_PERIOD;
    PeriodSource periodSource = PeriodSource::Assumed;

    // In time order, one a time, each with its hold clipped to [A, B); only records that hold
    // some of [A, B).
    std::vector<StationRecord> records;
    std::vector<std::int64_t> holds;

    ClassTimes classes;
    std::vector<Outage> outages;
    std::int64_t outageTime = 0;
    std::int64_t longestOutage = 0;
    std::int64_t batteryTime = 0;
    std::optional<Reading> lowestBattery;
    std::int64_t energy = 0; // hundredths of a kilowatt-hour
    std::vector<CounterSetBack> setBacks;
    // Every stretch without data, and those longer than 2P (the events).
    std::vector<Gap> noData;
    std::vector<Gap> gaps;
    // Over the records in state on.
    std::optional<std::int64_t> potentialMin;
    std::optional<std::int64_t> potentialMax;
    std::vector<DailyRow> daily;

    std::int64_t Length() const { return to - from; }
    // Time on and in band over B - A, and over the time with data; none over no time.
    std::optional<double> CompliancePercent() const;
    std::optional<double> ComplianceOfDataPercent() const;
};

// The median of the positive steps between consecutive times (sorted), the lower middle
// value for an even count; none without a positive step.
std::optional<std::int64_t> MedianStep(const std::vector<Time>& sortedTimes);

// `records` in any order; a second record at the same time is dropped.
StationAnalysis AnalyseStation(std::vector<StationRecord> records, const AnalysisRequest& request);

} // namespace skz::analysis
