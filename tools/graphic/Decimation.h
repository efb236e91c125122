#pragma once

// What of a long series is drawn: at most four points a pixel column (the first, the lowest,
// the highest and the last of the column, in time order), so the drawn line covers exactly
// the pixels the whole series would, and panning over 100,000 records stays quick. With it,
// the searches over the records' times.

#include <QList>
#include <QPointF>
#include <span>

namespace skz::graphic {

// The points of (x, y) to draw for the visible span [from, to] over `columns` pixel columns:
// every point when there are few, else the four of each column. One point on either side
// of the span is added so the line runs on to the plot's edges. x must never decrease.
QList<QPointF> PointsToDraw(std::span<const double> x, std::span<const double> y, double from,
                            double to, int columns);

// The records within [from, to] (and the one on either side): [first, last).
struct IndexRange {
    std::size_t first = 0;
    std::size_t last = 0;
};
IndexRange VisibleRecords(std::span<const double> x, double from, double to);

// A record whose time is nearest to `at` (of two times as near, the earlier); x must not be
// empty.
std::size_t NearestRecord(std::span<const double> x, double at);

} // namespace skz::graphic
