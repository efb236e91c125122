#pragma once

// The scale of a value axis: round steps (1, 2, 2.5 or 5 times a power of ten) around the
// values shown, with a little room above and below, never below zero for figures that are
// not negative.

namespace skz::graphic {

struct ValueScale {
    double min = 0;
    double max = 1;
    int ticks = 2;    // including both ends
    int decimals = 0; // enough for every tick's label
};

// For values from `lowest` to `highest` with at most `mostTicks` ticks (at least 3).
ValueScale ScaleFor(double lowest, double highest, int mostTicks);

} // namespace skz::graphic
