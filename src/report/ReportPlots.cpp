/*
 * Draws the report's plot panels on a PlotCanvas, so the PDF and the SVG share one set of drawing
 * code. DrawPlotPanel picks the panel, which places a Frame inside its area and paints title,
 * axes, then bars or lines, with the plot's outline after them. Frame turns times and values into
 * canvas points, and a Scale holds the value range and tick step. For line plots, ScaleOf fits the
 * range to the records and Series thins them to what the width can show. Later calls paint over
 * earlier ones, so their order matters.
 */
#include "report/ReportPlots.h"

#include "report/ReportText.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <functional>

namespace skz::report {

namespace {

using analysis::StationAnalysis;
using analysis::StationRecord;
using analysis::Time;

constexpr double TITLE_SIZE = 8.5;
constexpr double LABEL_SIZE = 6.5;
constexpr double TITLE_HEIGHT = 14;
constexpr double AXIS_HEIGHT = 12; // the time labels under the plot
// Both margins are reserved on every panel, even one with no right-hand scale, so that the same
// moment stands at the same x in panels of equal width.
constexpr double LEFT_AXIS = 34;
constexpr double RIGHT_AXIS = 34;
// Slivers a point of width is thinned to.
constexpr double SLIVERS_PER_POINT = 1.5;

const QColor FRAME(0x60, 0x60, 0x60);
const QColor GRID(0xd8, 0xd8, 0xd8);
const QColor TEXT(0x20, 0x20, 0x20);
const QColor HATCH(0x9a, 0x9a, 0x9a);
const QColor BAND(0xcf, 0xec, 0xcf);
const QColor BLUE(0x1f, 0x4e, 0xa8);
const QColor RED(0xc0, 0x2a, 0x2a);
const QColor GREEN(0x2e, 0x8b, 0x3a);
const QColor ORANGE(0xe0, 0x8a, 0x1c);
const QColor PURPLE(0x7b, 0x3f, 0xa8);
const QColor GREY(0x80, 0x80, 0x80);

// The high end must lie above the low one, since Frame::Y divides by the difference, and the range
// should be a whole number of steps for the last tick to land on high.
struct Scale {
    double low = 0;
    double high = 1;
    double step = 0.2;
};

// Round ticks over [low, high]: 1, 2 or 5 times a power of ten, about five of them.
Scale NiceScale(double low, double high) {
    // A flat range would put zero into the logarithm. Widened by one unit, 0 to 0 gets ticks from
    // 0 to 1 by 0.2.
    if (!(high > low)) {
        high = low + 1;
    }
    const double rough = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // For 0 to 48 the rough step is 9.6 and the power 1, so 1, 2 and 5 are too small and 10 is
    // taken, which later rounds the top up to 50.
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) {
            break;
        }
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

struct Frame {
    QRectF plot;
    Time from;
    Time to;

    // On a plot 400 wide with a one-day period, a moment 21600 s after the start is 100 from the
    // left edge. Nothing is clamped, so a time outside the period lands outside the plot.
    double X(Time t) const {
        const double span = static_cast<double>(std::max<Time>(to - from, 1));
        return plot.left() + plot.width() * static_cast<double>(t - from) / span;
    }
    double Y(double value, const Scale& scale) const {
        return plot.bottom() - plot.height() * (value - scale.low) / (scale.high - scale.low);
    }
};

QString TickLabel(double value, const Scale& scale) {
    const auto whole = [](double x) { return std::abs(x - std::round(x)) < 1e-9; };
    // A step of 10 needs no decimals, 0.2 needs one and 0.25 two. The tolerance is there because
    // steps such as 0.2 are not exact in binary.
    const int decimals = whole(scale.step) ? 0 : (whole(scale.step * 10) ? 1 : 2);
    return DecimalText(value, decimals);
}

void DrawValueAxis(PlotCanvas& canvas, const Frame& f, const Scale& scale, bool right,
                   const QColor& colour, bool grid) {
    // Rounded, since a quotient that falls just under a whole number would lose the last tick.
    const int count = static_cast<int>(std::lround((scale.high - scale.low) / scale.step));
    for (int i = 0; i <= count; ++i) {
        const double value = scale.low + i * scale.step;
        const double y = f.Y(value, scale);
        if (grid) {
            canvas.Polyline({{f.plot.left(), y}, {f.plot.right(), y}}, GRID, 0.4);
        }
        const double x = right ? f.plot.right() + 3 : f.plot.left() - 3;
        canvas.Text({x, y + 2.2}, TickLabel(value, scale), LABEL_SIZE,
                    right ? TextAnchor::Start : TextAnchor::End, colour);
    }
}

// Tick times: whole hours, days or months, about six to eight across the period.
std::vector<Time> TimeTicks(Time from, Time to, bool& withHours) {
    constexpr Time HOUR = 3600;
    constexpr Time DAY = analysis::SECONDS_PER_DAY;
    const Time span = std::max<Time>(to - from, 1);
    std::vector<Time> ticks;
    withHours = false;
    for (const Time step :
         {HOUR, 2 * HOUR, 3 * HOUR, 6 * HOUR, 12 * HOUR, DAY, 2 * DAY, 7 * DAY, 14 * DAY}) {
        // Takes the first step with at most eight whole intervals: three days gives 6 with the
        // 12-hour step, and 30 days gives 4 with the weekly one. From 126 days on none fits, and
        // months are used.
        if (span / step <= 8) {
            withHours = step < DAY;
            Time t = analysis::DayStart(from);
            if (step == 7 * DAY || step == 14 * DAY) {
                // Mondays: 1970-01-01 was a Thursday.
                t -= ((t / DAY) + 3) % 7 * DAY;
            }
            for (; t <= to; t += step) {
                if (t >= from) {
                    ticks.push_back(t);
                }
            }
            return ticks;
        }
    }
    using namespace std::chrono;
    const auto first = year_month_day{floor<days>(analysis::LocalTimeOf(from))};
    // A rough count in 30-day months is enough to choose a step: 730 days gives 25, where steps of
    // 1 and 2 months leave 25 and 12 intervals, and 3 leaves 8.
    const int spanMonths = static_cast<int>(span / (30 * DAY)) + 1;
    int stepMonths = 1;
    for (const int candidate : {1, 2, 3, 6, 12, 24, 60, 120}) {
        stepMonths = candidate;
        if (spanMonths / candidate <= 8) {
            break;
        }
    }
    for (year_month month = first.year() / first.month();; month += months{stepMonths}) {
        const Time t = analysis::TimeOf(local_days{month / 1});
        if (t > to) {
            break;
        }
        if (t >= from) {
            ticks.push_back(t);
        }
    }
    return ticks;
}

void DrawTimeAxis(PlotCanvas& canvas, const Frame& f) {
    bool withHours = false;
    for (const Time t : TimeTicks(f.from, f.to, withHours)) {
        const double x = f.X(t);
        canvas.Polyline({{x, f.plot.top()}, {x, f.plot.bottom()}}, GRID, 0.4);
        // Formatting as UTC keeps the machine's own time zone from shifting the label.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
        const QString label = withHours && t != analysis::DayStart(t)
                                  ? at.toString(QStringLiteral("HH:mm"))
                                  : at.toString(QStringLiteral("dd.MM.yy"));
        canvas.Text({x, f.plot.bottom() + 8}, label, LABEL_SIZE, TextAnchor::Middle, TEXT);
    }
}

void HatchNoData(PlotCanvas& canvas, const Frame& f, const StationAnalysis& a) {
    for (const auto& gap : a.noData) {
        const double left = f.X(gap.start);
        // A short gap would vanish: 600 s in 30 days is 0.09 wide on a plot of 400, so it is
        // widened to 0.3.
        const double right = std::max(f.X(gap.start + gap.length), left + 0.3);
        canvas.HatchRect({left, f.plot.top(), right - left, f.plot.height()}, HATCH);
    }
}

using ValueOf = std::function<double(const StationRecord&)>;

// The series thinned to the lowest and highest value of each sliver, broken where there is
// no data between two records.
std::vector<std::vector<QPointF>> Series(const Frame& f, const StationAnalysis& a,
                                         const ValueOf& value, const Scale& scale) {
    std::vector<std::vector<QPointF>> lines;
    // A plot 400 wide has 600 slivers, which for a one-day period is 144 s in each.
    const double slivers = std::max(1.0, f.plot.width() * SLIVERS_PER_POINT);
    const double span = static_cast<double>(std::max<Time>(a.to - a.from, 1));
    long sliver = -1;
    double low = 0;
    double high = 0;
    bool lowFirst = true;
    // Writes the collected sliver to the last line, as one point or, when its extremes differ,
    // two. A sliver of -1 means nothing is collected, which also keeps the first call from
    // touching the still empty list of lines.
    const auto flush = [&] {
        if (sliver < 0) {
            return;
        }
        const double x =
            f.plot.left() + (static_cast<double>(sliver) + 0.5) / slivers * f.plot.width();
        const double first = lowFirst ? low : high;
        const double second = lowFirst ? high : low;
        lines.back().push_back({x, f.Y(first, scale)});
        if (second != first) {
            lines.back().push_back({x, f.Y(second, scale)});
        }
    };
    Time heldUntil = a.from;
    for (std::size_t i = 0; i < a.records.size(); ++i) {
        const StationRecord& record = a.records[i];
        const Time start = std::max(record.time, a.from);
        const double v = std::clamp(value(record), scale.low, scale.high);
        // With 600 slivers, a record exactly at the period's end would get index 600, one past the
        // last, so it is held to 599.
        const long at =
            std::min(static_cast<long>(slivers) - 1,
                     static_cast<long>(static_cast<double>(start - a.from) / span * slivers));
        // Record i stands for holds[i] seconds: after one at 10:00 held for 600 s, a record at
        // 10:10 continues the line and one at 10:11 starts a new one. The flush must come before
        // the new line is added, because it writes to the last line in the list. Records have to
        // be in time order.
        if (lines.empty() || start > heldUntil) {
            flush();
            lines.emplace_back();
            sliver = -1;
        }
        if (at != sliver) {
            flush();
            sliver = at;
            low = high = v;
            lowFirst = true;
        } else {
            if (v < low) {
                low = v;
                lowFirst = false;
            }
            high = std::max(high, v);
        }
        heldUntil = start + a.holds[i];
    }
    flush();
    return lines;
}

void DrawSeries(PlotCanvas& canvas, const Frame& f, const StationAnalysis& a, const ValueOf& value,
                const Scale& scale, const QColor& colour) {
    for (const auto& line : Series(f, a, value, scale)) {
        // A lone point has no length to stroke, so it is drawn as a dash 1 wide around its place.
        if (line.size() == 1) {
            canvas.Polyline({line[0] - QPointF(0.5, 0), line[0] + QPointF(0.5, 0)}, colour, 0.8);
        } else {
            canvas.Polyline(line, colour, 0.6);
        }
    }
}

Scale ScaleOf(const StationAnalysis& a, const ValueOf& value, double low, double high) {
    for (const auto& record : a.records) {
        low = std::min(low, value(record));
        high = std::max(high, value(record));
    }
    return NiceScale(low, high);
}

Frame FrameIn(const QRectF& area, const StationAnalysis& a) {
    return {QRectF(area.left() + LEFT_AXIS, area.top() + TITLE_HEIGHT,
                   area.width() - LEFT_AXIS - RIGHT_AXIS,
                   area.height() - TITLE_HEIGHT - AXIS_HEIGHT),
            a.from, a.to};
}

void Title(PlotCanvas& canvas, const QRectF& area, const QString& text) {
    canvas.Text({area.left() + LEFT_AXIS, area.top() + 10}, text, TITLE_SIZE, TextAnchor::Start,
                TEXT);
}

double Volts(std::int64_t hundredths) {
    return static_cast<double>(hundredths) / 100.0;
}

void DrawPotential(PlotCanvas& canvas, const StationAnalysis& a, const QRectF& area) {
    const Frame f = FrameIn(area, a);
    const ValueOf potential = [](const StationRecord& r) { return Volts(r.potential); };
    // The band with 0.1 V on either side is the least range shown, so it stays in view even when
    // no record comes near it.
    const Scale scale = ScaleOf(a, potential, Volts(a.band.lo) - 0.1, Volts(a.band.hi) + 0.1);
    Title(canvas, area, QStringLiteral("Защитный потенциал, В; диапазон %1").arg(BandText(a.band)));
    // The upper limit has the smaller y, so it gives the top corner. The band is painted first,
    // which leaves the grid, hatching and line visible over it.
    canvas.FillRect(QRectF(QPointF(f.plot.left(), f.Y(Volts(a.band.hi), scale)),
                           QPointF(f.plot.right(), f.Y(Volts(a.band.lo), scale))),
                    BAND);
    DrawValueAxis(canvas, f, scale, false, TEXT, true);
    DrawTimeAxis(canvas, f);
    HatchNoData(canvas, f, a);
    DrawSeries(canvas, f, a, potential, scale, BLUE);
    canvas.StrokeRect(f.plot, FRAME, 0.6);
}

// Two quantities on one time axis, each with its own scale: the first on the left.
void DrawPair(PlotCanvas& canvas, const StationAnalysis& a, const QRectF& area,
              const QString& title, const ValueOf& left, const ValueOf& right) {
    const Frame f = FrameIn(area, a);
    const Scale leftScale = ScaleOf(a, left, 0, 0);
    const Scale rightScale = ScaleOf(a, right, 0, 0);
    Title(canvas, area, title);
    DrawValueAxis(canvas, f, leftScale, false, BLUE, true);
    // Only the left scale draws grid lines, as the ticks of the two scales need not fall at the
    // same heights.
    DrawValueAxis(canvas, f, rightScale, true, RED, false);
    DrawTimeAxis(canvas, f);
    HatchNoData(canvas, f, a);
    DrawSeries(canvas, f, a, left, leftScale, BLUE);
    DrawSeries(canvas, f, a, right, rightScale, RED);
    canvas.StrokeRect(f.plot, FRAME, 0.6);
}

void DrawDailyClasses(PlotCanvas& canvas, const StationAnalysis& a, const QRectF& area) {
    // The 12 taken off the bottom is the room for the legend under the time labels.
    const Frame f = FrameIn(QRectF(area.left(), area.top(), area.width(), area.height() - 12), a);
    Title(canvas, area, QStringLiteral("Состояние по суткам, доля суток"));
    const Scale scale{0, 1, 0.25};
    DrawValueAxis(canvas, f, scale, false, TEXT, true);
    DrawTimeAxis(canvas, f);
    for (const auto& row : a.daily) {
        // Heights are shares of the row's full days, even where the edge of the period cuts the
        // bar's width: 21600 s in a one-day row fill a quarter of the height.
        const auto dayLength = static_cast<double>(row.days * analysis::SECONDS_PER_DAY);
        const double left = f.X(std::max(row.day, a.from));
        const double right = f.X(std::min(row.day + row.days * analysis::SECONDS_PER_DAY, a.to));
        const double gap = std::min(0.15 * (right - left), 1.0);
        const auto& c = row.classes;
        double bottom = f.plot.bottom();
        // Each call lays its segment on the one before by moving bottom up, so the calls below run
        // from the lowest segment to the highest.
        const auto stack = [&](std::int64_t seconds, const QColor& colour, bool hatch) {
            if (seconds <= 0) {
                return;
            }
            const double height = f.plot.height() * static_cast<double>(seconds) / dayLength;
            const QRectF bar(left + gap / 2, bottom - height, right - left - gap, height);
            if (hatch) {
                canvas.HatchRect(bar, HATCH);
            } else {
                canvas.FillRect(bar, colour);
            }
            bottom -= height;
        };
        stack(c.inBand, GREEN, false);
        stack(c.below, ORANGE, false);
        stack(c.above, PURPLE, false);
        stack(c.alarm, RED, false);
        stack(c.off, GREY, false);
        stack(c.noData, HATCH, true);
    }
    canvas.StrokeRect(f.plot, FRAME, 0.6);
    const std::pair<QColor, QString> legend[] = {
        {GREEN, QStringLiteral("в диапазоне")}, {ORANGE, QStringLiteral("ниже")},
        {PURPLE, QStringLiteral("выше")},       {RED, QStringLiteral("авария")},
        {GREY, QStringLiteral("отключено")},    {HATCH, QStringLiteral("нет данных")}};
    double x = f.plot.left();
    const double y = area.bottom() - 3;
    for (const auto& [colour, text] : legend) {
        const QRectF box(x, y - 6, 8, 6);
        // The sixth entry is the one for no data, hatched like its bars, so it has to stay at
        // index 5.
        if (text == legend[5].second) {
            canvas.HatchRect(box, colour);
            canvas.StrokeRect(box, HATCH, 0.4);
        } else {
            canvas.FillRect(box, colour);
        }
        canvas.Text({x + 11, y}, text, LABEL_SIZE, TextAnchor::Start, TEXT);
        // Text width is estimated at 4.4 a character, not measured: a word of four letters moves x
        // on by 16 + 17.6 = 33.6.
        x += 16 + 4.4 * static_cast<double>(text.size());
    }
}

} // namespace

double PlotPanelHeight(PlotPanel panel) {
    switch (panel) {
    case PlotPanel::Potential:
        return 170;
    case PlotPanel::DailyClasses:
        return 130;
    case PlotPanel::Output:
    case PlotPanel::Supply:
        break;
    }
    // Output and Supply share this height. Both report writers size a panel's area from this
    // function, so a change here moves the layout of each.
    return 120;
}

void DrawPlotPanel(PlotCanvas& canvas, const StationAnalysis& analysis, PlotPanel panel,
                   const QRectF& area) {
    switch (panel) {
    case PlotPanel::Potential:
        DrawPotential(canvas, analysis, area);
        return;
    case PlotPanel::Output:
        // The title names the colours in words, so it has to agree with DrawPair, which draws the
        // first quantity in blue and the second in red.
        DrawPair(
            canvas, analysis, area,
            QStringLiteral("Выходное напряжение, В (синий) и ток, А (красный)"),
            [](const StationRecord& r) { return Volts(r.outputVoltage); },
            [](const StationRecord& r) { return Volts(r.outputCurrent); });
        return;
    case PlotPanel::Supply:
        DrawPair(
            canvas, analysis, area,
            QStringLiteral("Напряжение сети, В (синий) и аккумулятора, В (красный)"),
            [](const StationRecord& r) { return Volts(r.mains); },
            [](const StationRecord& r) { return Volts(r.battery); });
        return;
    case PlotPanel::DailyClasses:
        DrawDailyClasses(canvas, analysis, area);
        return;
    }
}

} // namespace skz::report
