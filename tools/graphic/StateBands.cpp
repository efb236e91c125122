/*
 * Turns the states of records into bands over time, and those bands into whole pixel columns. The
 * first step merges neighbours of equal state; the second adds up how long each state lasts within
 * a column, shows the longest, and marks columns touched by an alarm separately. Both column lists
 * are joined into runs by the same template, so the number of painted bands is bounded by the
 * columns, not by the records.
 */
#include "graphic/StateBands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace skz::graphic {

namespace {

constexpr std::size_t STATE_COUNT = 3;

// The enum's values serve as array indices and are cast back in BandsToDraw, so they must run from
// 0 to STATE_COUNT - 1.
std::size_t StateIndex(ArchState state) {
    return static_cast<std::size_t>(state);
}

// Runs of equal columns as bands; columns holding nothing are left out.
template <typename Shown>
std::vector<StateBand> Runs(const std::vector<Shown>& shown, double from, double columnWidth) {
    std::vector<StateBand> runs;
    const auto columnStart = [&](std::size_t index) {
        return from + static_cast<double>(index) * columnWidth;
    };
    std::size_t index = 0;
    while (index < shown.size()) {
        if (!shown[index]) {
            ++index;
            continue;
        }
        const std::size_t start = index;
        while (index < shown.size() && shown[index] == shown[start]) {
            ++index;
        }
        // `index` is one past the run, so its start is the run's end: from 0 with a width of 10,
        // columns 2 to 4 give 20 to 50.
        runs.push_back({columnStart(start), columnStart(index), *shown[start]});
    }
    return runs;
}

} // namespace

std::vector<StateBand> StateBandsOf(std::span<const double> x, std::span<const ArchState> states) {
    std::vector<StateBand> bands;
    const std::size_t count = std::min(x.size(), states.size());
    // Times 0, 10 and 30 with states On, On, Off would give the spans 0 to 5, 5 to 20 and 20 to
    // 30; the first two merge into 0 to 20.
    for (std::size_t index = 0; index < count; ++index) {
        const double from = index == 0 ? x[index] : (x[index - 1] + x[index]) / 2;
        const double to = index + 1 == count ? x[index] : (x[index] + x[index + 1]) / 2;
        if (!bands.empty() && bands.back().state == states[index]) {
            bands.back().to = to;
        } else {
            bands.push_back({from, to, states[index]});
        }
    }
    return bands;
}

BandsOnScreen BandsToDraw(std::span<const StateBand> bands, double from, double to, int columns) {
    BandsOnScreen drawn;
    if (columns <= 0 || to <= from) {
        return drawn;
    }
    const double columnWidth = (to - from) / columns;
    // Clamped while still a double, because converting a negative or too large double to an
    // unsigned integer is undefined.
    const auto column = [&](double at) {
        return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(columns - 1)));
    };
    // How long each state lasts within each column; a band of no length (a lone record)
    // still counts a little.
    std::vector<std::array<double, STATE_COUNT>> covered(static_cast<std::size_t>(columns));
    std::vector<bool> touched(covered.size(), false);
    std::vector<std::optional<ArchState>> alarm(covered.size());
    // The bands must be in time order for this search; it skips those that end before the view.
    const auto firstVisible =
        std::lower_bound(bands.begin(), bands.end(), from,
                         [](const StateBand& band, double at) { return band.to < at; });
    for (auto band = firstVisible; band != bands.end() && band->from <= to; ++band) {
        const std::size_t first = column(std::floor((band->from - from) / columnWidth));
        // A band that ends on a column's edge does not enter the next column: at width 10, a band
        // from 10 to 30 covers columns 1 and 2. For a band of no length at 20 this would give 1,
        // before its first column 2, hence the max.
        const std::size_t last =
            std::max(first, column(std::ceil((band->to - from) / columnWidth) - 1));
        for (std::size_t index = first; index <= last; ++index) {
            const double start = from + static_cast<double>(index) * columnWidth;
            const double overlap =
                std::min(band->to, start + columnWidth) - std::max(band->from, start);
            covered[index][StateIndex(band->state)] += std::max(overlap, columnWidth * 1e-6);
            touched[index] = true;
            if (band->state == ArchState::Alarm) {
                alarm[index] = ArchState::Alarm;
            }
        }
    }
    std::vector<std::optional<ArchState>> shown(covered.size());
    for (std::size_t index = 0; index < covered.size(); ++index) {
        // Columns without a band stay empty; their zero sums would otherwise pick the first state.
        // On a tie the state with the lower value wins.
        if (touched[index]) {
            const auto most = std::max_element(covered[index].begin(), covered[index].end());
            shown[index] = static_cast<ArchState>(most - covered[index].begin());
        }
    }
    drawn.bands = Runs(shown, from, columnWidth);
    drawn.alarms = Runs(alarm, from, columnWidth);
    return drawn;
}

} // namespace skz::graphic
