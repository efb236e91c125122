// The daily table: every hold cut at midnight, the energy pairs on the day of their later
// record, and runs of days without any data folded into one row.

#include "analysis/HeldTime.h"

#include <algorithm>
#include <map>

namespace skz::analysis {

namespace {

struct DayAccumulator {
    ClassTimes classes;
    std::int64_t energy = 0;
    std::optional<PotentialFigures> potential;
    // Divided by the day's seconds on once all pieces are in, which gives a mean weighted by time.
    double potentialSeconds = 0; // sum of E * seconds on
};

void AddOnTime(DayAccumulator& day, std::int64_t potential, std::int64_t seconds) {
    if (!day.potential) {
        // The first piece seeds both extremes, so the zero of an empty figure is never taken for
        // the lowest potential.
        day.potential = PotentialFigures{potential, potential, 0};
    }
    day.potential->lowest = std::min(day.potential->lowest, potential);
    day.potential->highest = std::max(day.potential->highest, potential);
    day.potentialSeconds += static_cast<double>(potential) * static_cast<double>(seconds);
}

} // namespace

// Gathers classes, potential and energy by day in a map, then walks it in ascending order to
// append rows, filling the stretches between its days with folded ones.
void FillDaily(StationAnalysis& analysis, const std::vector<StationRecord>& all) {
    std::map<Time, DayAccumulator> days;
    for (std::size_t i = 0; i < analysis.records.size(); ++i) {
        const StationRecord& record = analysis.records[i];
        const HeldClass heldClass = ClassOf(record, analysis.band);
        // A record from before the period counts only from the period's start, and its hold runs
        // from there.
        Time start = std::max(record.time, analysis.from);
        const Time end = start + analysis.holds[i];
        while (start < end) {
            const Time day = DayStart(start);
            // A hold of 20 minutes from 23:50 gives 10 minutes to each of two days.
            const Time piece = std::min(end, day + SECONDS_PER_DAY) - start;
            DayAccumulator& accumulator = days[day];
            AddHeld(accumulator.classes, heldClass, piece);
            if (record.state == ArchState::On) {
                AddOnTime(accumulator, record.potential, piece);
            }
            start += piece;
        }
    }
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        const Time at = all[i + 1].time;
        // Both records must lie in the period. A counter that falls, say from 130 to 5, adds
        // nothing.
        if (all[i].time >= analysis.from && at < analysis.to &&
            all[i + 1].energy >= all[i].energy) {
            // This may create a day that has no held time, which then gets a row of its own.
            days[DayStart(at)].energy += all[i + 1].energy - all[i].energy;
        }
    }

    if (analysis.to <= analysis.from) {
        return;
    }
    const auto lengthWithin = [&analysis](Time firstDay, Time endDay) {
        return Clip(firstDay, endDay, analysis.from, analysis.to).Length();
    };
    Time next = DayStart(analysis.from);
    // The period's end is exclusive: with an end at midnight, the day starting there gets no row.
    const Time end = DayStart(analysis.to - 1) + SECONDS_PER_DAY;
    const auto foldEmptyDaysUpTo = [&](Time day) {
        if (next < day) {
            DailyRow row;
            row.day = next;
            row.days = (day - next) / SECONDS_PER_DAY;
            row.classes.noData = lengthWithin(next, day);
            analysis.daily.push_back(row);
        }
    };
    for (auto& [day, accumulator] : days) {
        foldEmptyDaysUpTo(day);
        DailyRow row;
        row.day = day;
        row.classes = accumulator.classes;
        // No data is whatever the held classes leave of the day's part inside the period, so a
        // first or last day cut short is not counted as 24 hours.
        row.classes.noData = lengthWithin(day, day + SECONDS_PER_DAY) - row.classes.WithData();
        row.energy = accumulator.energy;
        row.potential = accumulator.potential;
        if (row.potential && row.classes.On() > 0) {
            row.potential->mean =
                accumulator.potentialSeconds / static_cast<double>(row.classes.On());
        }
        analysis.daily.push_back(row);
        next = day + SECONDS_PER_DAY;
    }
    // Covers the days after the last one in the map, or the whole period when the map is empty.
    foldEmptyDaysUpTo(end);
}

} // namespace skz::analysis
