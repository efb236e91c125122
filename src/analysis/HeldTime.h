#pragma once

// Holds and classes of single records, shared by the totals and the daily figures.

#include "analysis/StationAnalysis.h"

namespace skz::analysis {

enum class HeldClass { InBand, Below, Above, Alarm, Off };

HeldClass ClassOf(const StationRecord& record, const Band& band);

// Adds `seconds` to the class's time.
void AddHeld(ClassTimes& times, HeldClass heldClass, std::int64_t seconds);

// The part of [start, end) inside [from, to); empty (start == end) when they do not meet.
struct Span {
    Time start = 0;
    Time end = 0;
    std::int64_t Length() const { return end - start; }
};
Span Clip(Time start, Time end, Time from, Time to);

// Fills the daily table from the analysis's records, holds and energy pairs.
void FillDaily(StationAnalysis& analysis, const std::vector<StationRecord>& all);

} // namespace skz::analysis
