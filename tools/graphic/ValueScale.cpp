#include "graphic/ValueScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skz::graphic {

namespace {

// Room above and below the values, as a share of their range.
constexpr double ROOM = 0.05;

struct Step {
    double size;
    int decimals;
};

// The smallest round step of at least `least`.
Step RoundStep(double least) {
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    const int powerDecimals = std::max(0, -static_cast<int>(std::floor(std::log10(least))));
    for (const double mantissa : {1.0, 2.0, 2.5, 5.0}) {
        if (mantissa * power >= least * (1 - 1e-9)) {
            return {mantissa * power, powerDecimals + (mantissa == 2.5 && power <= 1 ? 1 : 0)};
        }
    }
    return {10 * power, std::max(0, powerDecimals - 1)};
}

} // namespace

ValueScale ScaleFor(double lowest, double highest, int mostTicks) {
    // Three at the least: values either side of zero need zero as a tick.
    mostTicks = std::max(3, mostTicks);
    const bool notNegative = lowest >= 0;
    if (highest - lowest < 1e-9 * std::max(1.0, std::abs(highest))) {
        // One value: a little either side of it.
        const double room = std::max(std::abs(highest) * ROOM, 0.5);
        lowest -= room;
        highest += room;
    } else {
        const double room = (highest - lowest) * ROOM;
        lowest -= room;
        highest += room;
    }
    if (notNegative) {
        lowest = std::max(lowest, 0.0);
    }
    Step step = RoundStep((highest - lowest) / (mostTicks - 1));
    for (;;) {
        const double min = std::floor(lowest / step.size) * step.size;
        const double max = std::ceil(highest / step.size) * step.size;
        const int ticks = static_cast<int>(std::lround((max - min) / step.size)) + 1;
        if (ticks <= mostTicks) {
            return {min, max, ticks, step.decimals};
        }
        step = RoundStep(step.size * 1.01);
    }
}

} // namespace skz::graphic
