#pragma once

// The marks of the time axis: whole seconds, minutes, hours, days, weeks (Mondays), months
// or years, as many as fit, with short labels ("14:00"; "25.12" at midnight and for days;
// "12.2025" for months; "2025").

#include <QString>
#include <vector>

namespace skz::graphic {

struct TimeTick {
    double x = 0; // milliseconds since 1970 of a wall-clock time
    QString label;
    bool major = false; // a day's start among hours, a month's among days, a year's among months
};

// At most `largest` ticks within [from, to] (at least one step is always allowed).
std::vector<TimeTick> TimeTicksFor(double from, double to, int largest);

} // namespace skz::graphic
