/*
 * Turns a station's raw records into totals, outages, stretches without data and energy use.
 * AnalyseStation drives it: it sorts the records, chooses the period, then the bounds, then works
 * out the holds, and keeps the records that hold some of the span, with their clipped holds in a
 * parallel vector. The helpers after that read the shared StationAnalysis and add their own
 * figures to it, so they need those fields set first. The outage and energy steps also take what
 * clipping removes, the full holds and the full record list.
 */
#include "analysis/StationAnalysis.h"

#include "analysis/HeldTime.h"
#include "proto/station/MainsLoss.h"

#include <algorithm>

namespace skz::analysis {

namespace {

// The stable sort keeps records of equal time in their given order and std::unique keeps the first
// of them, so the earliest given wins. Times then strictly increase, which keeps every hold above
// zero.
void SortAndDropRepeats(std::vector<StationRecord>& records) {
    std::stable_sort(
        records.begin(), records.end(),
        [](const StationRecord& a, const StationRecord& b) { return a.time < b.time; });
    records.erase(std::unique(records.begin(), records.end(),
                              [](const StationRecord& a, const StationRecord& b) {
                                  return a.time == b.time;
                              }),
                  records.end());
}

// The unclipped hold of every record.
std::vector<std::int64_t> HoldsOf(const std::vector<StationRecord>& records, std::int64_t period) {
    std::vector<std::int64_t> holds(records.size(), period);
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const std::int64_t step = records[i + 1].time - records[i].time;
        // With a period of 600, a step of 1200 is held through to the next record, while a step of
        // 1201 leaves the hold at 600 and the other 601 seconds without data.
        if (step <= 2 * period) {
            holds[i] = step;
        }
    }
    return holds;
}

void ChoosePeriod(StationAnalysis& analysis, const std::vector<StationRecord>& records,
                  const AnalysisRequest& request) {
    if (request.stationPeriod && *request.stationPeriod > 0) {
        analysis.period = *request.stationPeriod;
        analysis.periodSource = PeriodSource::Station;
        return;
    }
    std::vector<Time> times;
    times.reserve(records.size());
    for (const auto& record : records) {
        times.push_back(record.time);
    }
    if (const auto median = MedianStep(times)) {
        analysis.period = *median;
        analysis.periodSource = PeriodSource::Median;
    }
}

void ChoosePeriodBounds(StationAnalysis& analysis, const std::vector<StationRecord>& records,
                        const AnalysisRequest& request) {
    const Time first = records.empty() ? 0 : records.front().time;
    const Time last = records.empty() ? 0 : records.back().time + analysis.period;
    analysis.from = request.from.value_or(first);
    // A requested end before the start is raised to it, giving an empty span: from 1000 and to 400
    // become 1000 and 1000. Clip depends on this, since std::clamp needs ordered limits.
    analysis.to = std::max(analysis.from, request.to.value_or(last));
}

// Runs of records not on, broken by an on record or a step longer than 2P.
void FindOutages(StationAnalysis& analysis, const std::vector<std::int64_t>& fullHolds,
                 std::size_t firstIndex) {
    std::optional<Outage> run;
    const auto close = [&analysis, &run] {
        if (run) {
            analysis.outageTime += run->duration;
            analysis.longestOutage = std::max(analysis.longestOutage, run->duration);
            analysis.outages.push_back(*run);
            run.reset();
        }
    };
    for (std::size_t i = 0; i < analysis.records.size(); ++i) {
        const StationRecord& record = analysis.records[i];
        if (record.state == ArchState::On) {
            close();
            continue;
        }
        if (run && i > 0) {
            const StationRecord& previous = analysis.records[i - 1];
            // A full hold ends exactly at the next record unless the step exceeded 2P, so falling
            // short means time without data, which splits the run. Adding firstIndex finds a kept
            // record's full hold; this works because holds do not overlap, so the kept records are
            // one unbroken stretch of the sorted list.
            if (previous.time + fullHolds[firstIndex + i - 1] < record.time) {
                close();
            }
        }
        const Span held =
            Clip(record.time, record.time + fullHolds[firstIndex + i], analysis.from, analysis.to);
        if (!run) {
            run = Outage{held.start, held.end, 0, false, record.battery, record.time, 0};
        }
        run->end = held.end;
        run->duration += held.Length();
        run->alarm = run->alarm || record.state == ArchState::Alarm;
        if (record.battery < run->lowestBattery) {
            run->lowestBattery = record.battery;
            run->lowestBatteryAt = record.time;
        }
        ++run->records;
    }
    close();
}

void FindNoData(StationAnalysis& analysis) {
    Time cursor = analysis.from;
    const auto add = [&analysis](Time start, Time end) {
        if (end > start) {
            analysis.noData.push_back({start, end - start});
            if (end - start > 2 * analysis.period) {
                analysis.gaps.push_back({start, end - start});
            }
        }
    };
    for (std::size_t i = 0; i < analysis.records.size(); ++i) {
        const Time start = std::max(analysis.records[i].time, analysis.from);
        add(cursor, start);
        // The hold is already clipped, so it counts from the clipped start, not from the record's
        // own time: a record at 900 with a full hold of 600, in a span from 1000, has 500 left and
        // moves the cursor to 1500.
        cursor = start + analysis.holds[i];
    }
    add(cursor, analysis.to);
}

void CountEnergy(StationAnalysis& analysis, const std::vector<StationRecord>& all) {
    const auto inside = [&analysis](const StationRecord& r) {
        return r.time >= analysis.from && r.time < analysis.to;
    };
    // Both ends of a pair must lie in the span, so a record before the start adds nothing even
    // when its hold reaches in. A falling counter adds no energy: 500, 20, 50 gives 30 and one
    // set-back.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (!inside(all[i]) || !inside(all[i + 1])) {
            continue;
        }
        const std::int64_t step = all[i + 1].energy - all[i].energy;
        if (step >= 0) {
            analysis.energy += step;
        } else {
            analysis.setBacks.push_back({all[i + 1].time, all[i].energy, all[i + 1].energy});
        }
    }
}

void SumRecords(StationAnalysis& analysis) {
    for (std::size_t i = 0; i < analysis.records.size(); ++i) {
        const StationRecord& record = analysis.records[i];
        const std::int64_t held = analysis.holds[i];
        AddHeld(analysis.classes, ClassOf(record, analysis.band), held);
        if (record.mains <= MAINS_LOST_AT) {
            analysis.batteryTime += held;
        }
        if (!analysis.lowestBattery || record.battery < analysis.lowestBattery->value) {
            analysis.lowestBattery = Reading{record.battery, record.time};
        }
        if (record.state == ArchState::On) {
            analysis.potentialMin =
                std::min(analysis.potentialMin.value_or(record.potential), record.potential);
            analysis.potentialMax =
                std::max(analysis.potentialMax.value_or(record.potential), record.potential);
        }
    }
    // Taken as the remainder, not from FindNoData, so the classes add up to the span's length by
    // construction.
    analysis.classes.noData = analysis.Length() - analysis.classes.WithData();
}

} // namespace

std::optional<double> StationAnalysis::CompliancePercent() const {
    if (Length() <= 0) {
        return std::nullopt;
    }
    return 100.0 * static_cast<double>(classes.inBand) / static_cast<double>(Length());
}

std::optional<double> StationAnalysis::ComplianceOfDataPercent() const {
    if (classes.WithData() <= 0) {
        return std::nullopt;
    }
    return 100.0 * static_cast<double>(classes.inBand) / static_cast<double>(classes.WithData());
}

std::optional<std::int64_t> MedianStep(const std::vector<Time>& sortedTimes) {
    std::vector<std::int64_t> steps;
    steps.reserve(sortedTimes.size());
    for (std::size_t i = 0; i + 1 < sortedTimes.size(); ++i) {
        if (sortedTimes[i + 1] > sortedTimes[i]) {
            steps.push_back(sortedTimes[i + 1] - sortedTimes[i]);
        }
    }
    if (steps.empty()) {
        return std::nullopt;
    }
    // Index (n - 1) / 2 picks the lower middle: for 4 steps it is 1, so 10, 20, 30, 40 give 20.
    // nth_element puts that value in place without a full sort.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>((steps.size() - 1) / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

StationAnalysis AnalyseStation(std::vector<StationRecord> records, const AnalysisRequest& request) {
    SortAndDropRepeats(records);
    StationAnalysis analysis;
    analysis.band = request.band;
    ChoosePeriod(analysis, records, request);
    ChoosePeriodBounds(analysis, records, request);

    const std::vector<std::int64_t> fullHolds = HoldsOf(records, analysis.period);
    std::size_t firstIndex = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Span held =
            Clip(records[i].time, records[i].time + fullHolds[i], analysis.from, analysis.to);
        // Holds that miss the span or only touch it have length zero and are dropped. firstIndex
        // keeps the place of the first one kept, which FindOutages needs to look up full holds.
        if (held.Length() > 0) {
            firstIndex = std::min(firstIndex, i);
            analysis.records.push_back(records[i]);
            analysis.holds.push_back(held.Length());
        }
    }
    SumRecords(analysis);
    FindOutages(analysis, fullHolds, firstIndex);
    FindNoData(analysis);
    CountEnergy(analysis, records);
    FillDaily(analysis, records);
    return analysis;
}

} // namespace skz::analysis
