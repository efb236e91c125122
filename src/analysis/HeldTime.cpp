/*
 * Sorts each record's held time into a class, by state first and by potential only when the
 * station is on, adds it to running totals, and cuts holds down to a window.
 */
#include "analysis/HeldTime.h"

#include <algorithm>

namespace skz::analysis {

HeldClass ClassOf(const StationRecord& record, const Band& band) {
    switch (record.state) {
    case ArchState::Alarm:
        return HeldClass::Alarm;
    case ArchState::Off:
        return HeldClass::Off;
    case ArchState::On:
        break;
    }
    if (record.potential < band.lo) {
        return HeldClass::Below;
    }
    return record.potential > band.hi ? HeldClass::Above : HeldClass::InBand;
}

void AddHeld(ClassTimes& times, HeldClass heldClass, std::int64_t seconds) {
    switch (heldClass) {
    case HeldClass::InBand:
        times.inBand += seconds;
        break;
    case HeldClass::Below:
        times.below += seconds;
        break;
    case HeldClass::Above:
        times.above += seconds;
        break;
    case HeldClass::Alarm:
        times.alarm += seconds;
        break;
    case HeldClass::Off:
        times.off += seconds;
        break;
    }
}

ClassTimes& ClassTimes::operator+=(const ClassTimes& other) {
    inBand += other.inBand;
    below += other.below;
    above += other.above;
    alarm += other.alarm;
    off += other.off;
    noData += other.noData;
    return *this;
}

// Needs from <= to, as std::clamp does. Clamping the end against the clipped start keeps the
// length from going negative: [100, 200) against [300, 600) gives 300 for both ends.
Span Clip(Time start, Time end, Time from, Time to) {
    const Time clippedStart = std::clamp(start, from, to);
    return {clippedStart, std::clamp(end, clippedStart, to)};
}

} // namespace skz::analysis
