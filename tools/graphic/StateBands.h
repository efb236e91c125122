#pragma once

// The station's state as coloured bands behind the plots. A record stands for the time
// halfway to its neighbours; records in a row with one state make one band.

#include "proto/archive/ArchState.h"

#include <span>
#include <vector>

namespace skz::graphic {

struct StateBand {
    double from = 0;
    double to = 0;
    ArchState state = ArchState::Off;

    friend bool operator==(const StateBand&, const StateBand&) = default;
};

// From the first record's time to the last one's; x must never decrease.
std::vector<StateBand> StateBandsOf(std::span<const double> x, std::span<const ArchState> states);

struct BandsOnScreen {
    std::vector<StateBand> bands;  // whole pixel columns, each in the state that covers most of it
    std::vector<StateBand> alarms; // the columns in which the station was in alarm at all
};

// What to paint over `columns` pixel columns of [from, to]: the bands keep the share of each
// state as far out as the view is zoomed, and the alarm marks keep a short alarm from
// vanishing among hours of normal work.
BandsOnScreen BandsToDraw(std::span<const StateBand> bands, double from, double to, int columns);

} // namespace skz::graphic
