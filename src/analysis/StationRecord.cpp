/*
 * Converts between wall-clock seconds and chrono local times, finds the start of a day, and pairs
 * parsed archive lines with their times by index, stopping at the shorter list.
 */
#include "analysis/StationRecord.h"

#include <algorithm>

namespace skz::analysis {

Time TimeOf(std::chrono::local_seconds at) {
    return at.time_since_epoch().count();
}

std::chrono::local_seconds LocalTimeOf(Time time) {
    return std::chrono::local_seconds{std::chrono::seconds{time}};
}

Time DayStart(Time time) {
    // Division truncates toward zero, so times before 1970 need one day less unless they fall on
    // midnight: -1 gives day -1, hence -86400, while -86400 has no remainder and stays.
    const Time day = time / SECONDS_PER_DAY - (time % SECONDS_PER_DAY < 0 ? 1 : 0);
    return day * SECONDS_PER_DAY;
}

std::vector<StationRecord> RecordsOf(std::span<const ArchiveLine> lines,
                                     std::span<const std::chrono::local_seconds> times) {
    std::vector<StationRecord> records;
    const std::size_t count = std::min(lines.size(), times.size());
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ArchiveLine& line = lines[i];
        records.push_back({TimeOf(times[i]), line.state, line.outputVoltage, line.outputCurrent,
                           line.potential, line.battery, line.mains, line.energy});
    }
    return records;
}

} // namespace skz::analysis
