/*
 * Chooses the spacing of the time axis marks and builds them. Steps are tried from fine to coarse,
 * first fixed numbers of seconds up to a week, then months, then years, and the first that fits
 * the span is taken. Fixed steps are laid out by arithmetic on seconds, while months and years are
 * found by walking the calendar, since their lengths vary.
 */
#include "graphic/TimeTicks.h"

#include "graphic/ArchiveSeries.h"

#include <array>
#include <chrono>
#include <cmath>

namespace skz::graphic {

namespace {

using namespace std::chrono;

// Steps that divide a day or are whole days, in seconds.
constexpr std::array<std::int64_t, 20> FIXED_STEPS = {
    1,   2,    5,    10,   15,    30,    60,    120,   300,    600,
    900, 1800, 3600, 7200, 10800, 21600, 43200, 86400, 172800, 604800,
};
constexpr std::int64_t DAY = 86400;
constexpr std::int64_t WEEK = 7 * DAY;
// 1970-01-01 was a Thursday: weeks start four days later.
constexpr std::int64_t FIRST_MONDAY = 4 * DAY;
constexpr std::array<int, 3> MONTH_STEPS = {1, 3, 6};
constexpr std::array<int, 6> YEAR_STEPS = {1, 2, 5, 10, 50, 100};

QString Two(unsigned value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Returns the text and sets `major`. With a two-hour step, midnight on 25 December reads "25.12"
// and is major, and the next tick reads "02:00"; from a day's step up, the first of a month is
// major instead.
QString Label(local_seconds at, std::int64_t step, bool& major) {
    // Floor gives the earlier day for times before 1970 too, so the time of day is never negative.
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    const QString dayMonth =
        Two(static_cast<unsigned>(date.day())) + "." + Two(static_cast<unsigned>(date.month()));
    if (step < DAY) {
        major = at == day;
        if (major) {
            return dayMonth;
        }
        QString text = Two(static_cast<unsigned>(time.hours().count())) + ":" +
                       Two(static_cast<unsigned>(time.minutes().count()));
        if (step < 60) {
            text += ":" + Two(static_cast<unsigned>(time.seconds().count()));
        }
        return text;
    }
    major = date.day() == std::chrono::day{1};
    return dayMonth;
}

std::vector<TimeTick> FixedTicks(double from, double to, std::int64_t step) {
    const std::int64_t origin = step == WEEK ? FIRST_MONDAY : 0;
    const auto firstSecond = static_cast<std::int64_t>(std::ceil(from / 1000.0));
    std::int64_t at = firstSecond - origin;
    // Rounds up to the next step. Integer division truncates toward zero, which is already up for
    // negatives: with a step of 300, 1000 becomes 1200 and -1000 becomes -900.
    at = origin + (at >= 0 ? (at + step - 1) / step : at / step) * step;
    std::vector<TimeTick> ticks;
    // Counted in whole seconds, so no rounding error builds up along the axis.
    for (; static_cast<double>(at) * 1000.0 <= to; at += step) {
        TimeTick tick;
        const local_seconds time{seconds{at}};
        tick.x = PlotX(time);
        tick.label = Label(time, step, tick.major);
        ticks.push_back(tick);
    }
    return ticks;
}

std::vector<TimeTick> MonthTicks(double from, double to, int stepMonths, bool years) {
    const year_month_day start{floor<days>(TimeOfPlotX(from))};
    // Starts at the first of the month that holds `from`; when that day lies before the view, the
    // loop skips it.
    year_month month{start.year(), start.month()};
    std::vector<TimeTick> ticks;
    for (;; month += std::chrono::months{1}) {
        const local_seconds time{local_days{month / 1}};
        const double x = PlotX(time);
        if (x > to) {
            break;
        }
        const int monthIndex = static_cast<int>(static_cast<unsigned>(month.month())) - 1;
        const int yearNumber = static_cast<int>(month.year());
        // A step of 3 months marks January, April, July and October; a step of 5 years marks
        // January 2025 but not January 2026.
        const bool onStep =
            years ? monthIndex == 0 && yearNumber % stepMonths == 0 : monthIndex % stepMonths == 0;
        if (x < from || !onStep) {
            continue;
        }
        TimeTick tick;
        tick.x = x;
        tick.major = monthIndex == 0;
        tick.label =
            years ? QString::number(yearNumber)
                  : Two(static_cast<unsigned>(month.month())) + "." + QString::number(yearNumber);
        ticks.push_back(tick);
    }
    return ticks;
}

} // namespace

std::vector<TimeTick> TimeTicksFor(double from, double to, int largest) {
    // Written as a negation so that a NaN bound is turned away as well.
    if (!(to > from)) {
        return {};
    }
    const double span = (to - from) / 1000.0;
    const double most = std::max(1, largest);
    for (const std::int64_t step : FIXED_STEPS) {
        // For a span of six hours and `largest` 8, half-hour steps would make 12 intervals, so the
        // hourly step with 6 is taken.
        if (span / static_cast<double>(step) <= most) {
            return FixedTicks(from, to, step);
        }
    }
    // Average lengths serve only to choose a step; the ticks themselves stand on calendar dates.
    constexpr double MONTH = 30.44 * DAY;
    for (const int step : MONTH_STEPS) {
        if (span / (step * MONTH) <= most) {
            return MonthTicks(from, to, step, false);
        }
    }
    for (const int step : YEAR_STEPS) {
        // The last step is taken however long the span is, so the loop always returns.
        if (span / (step * 365.25 * DAY) <= most || step == YEAR_STEPS.back()) {
            return MonthTicks(from, to, step, true);
        }
    }
    return {};
}

} // namespace skz::graphic
