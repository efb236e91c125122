#pragma once

// One archive record as the report's computations see it: its wall-clock time (seconds since
// 1970, no time zone, like the station's clock) and its figures in the station's hundredths.

#include "proto/archive/ArchState.h"
#include "proto/archive/ArchiveLineParser.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace skz::analysis {

// Seconds since 1970-01-01 00:00 of the station's wall clock.
using Time = std::int64_t;

inline constexpr std::int64_t SECONDS_PER_DAY = 86'400;

struct StationRecord {
    Time time = 0;
    ArchState state = ArchState::Off;
    std::int64_t outputVoltage = 0; // hundredths of a volt
    std::int64_t outputCurrent = 0; // hundredths of an ampere
    std::int64_t potential = 0;     // hundredths of a volt, the magnitude as logged
    std::int64_t battery = 0;       // hundredths of a volt
    std::int64_t mains = 0;         // hundredths of a volt
    std::int64_t energy = 0;        // hundredths of a kilowatt-hour

    friend bool operator==(const StationRecord&, const StationRecord&) = default;
};

Time TimeOf(std::chrono::local_seconds at);
std::chrono::local_seconds LocalTimeOf(Time time);
// 00:00 of the day that holds `time`.
Time DayStart(Time time);

// The records of an archive file with the times the year assignment gave them; both spans
// have the same length.
std::vector<StationRecord> RecordsOf(std::span<const ArchiveLine> lines,
                                     std::span<const std::chrono::local_seconds> times);

} // namespace skz::analysis
