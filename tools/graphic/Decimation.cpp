/*
 * Picks the points of a long series that are worth drawing. Binary searches over the times find
 * the visible index range, widened by a record on either side; that range is then either copied
 * whole or walked once, column by column, keeping the points that shape the line.
 */
#include "graphic/Decimation.h"

#include <algorithm>
#include <cmath>

namespace skz::graphic {

// Both ends are inclusive. With x = 0, 10, 20, 30, 40 and a view of 10 to 20, the searches give
// [1, 3) and the widening makes it [0, 4). An empty x stays [0, 0).
IndexRange VisibleRecords(std::span<const double> x, double from, double to) {
    const auto begin = std::lower_bound(x.begin(), x.end(), from);
    const auto end = std::upper_bound(begin, x.end(), to);
    IndexRange range{static_cast<std::size_t>(begin - x.begin()),
                     static_cast<std::size_t>(end - x.begin())};
    if (range.first > 0) {
        --range.first;
    }
    if (range.last < x.size()) {
        ++range.last;
    }
    return range;
}

std::size_t NearestRecord(std::span<const double> x, double at) {
    const auto after = std::lower_bound(x.begin(), x.end(), at);
    auto index = static_cast<std::size_t>(after - x.begin());
    // The first test also keeps `*after` from being read past the end. With records at 10 and 20,
    // a time of 15 is as near to both and goes to 10.
    if (index == x.size() || (index > 0 && at - x[index - 1] <= *after - at)) {
        --index;
    }
    return index;
}

QList<QPointF> PointsToDraw(std::span<const double> x, std::span<const double> y, double from,
                            double to, int columns) {
    const IndexRange range = VisibleRecords(x, from, to);
    const std::size_t count = range.last - range.first;
    QList<QPointF> points;
    // Up to this count thinning would save nothing. The branch also keeps a zero or negative width
    // away from the divisions below.
    if (columns <= 0 || to <= from || count <= 4 * static_cast<std::size_t>(columns)) {
        points.reserve(static_cast<qsizetype>(count));
        for (std::size_t index = range.first; index < range.last; ++index) {
            points.append({x[index], y[index]});
        }
        return points;
    }

    points.reserve(4 * columns + 2);
    const double columnWidth = (to - from) / columns;
    // The records either side of the view have columns of their own: -1 and `columns`.
    const auto columnOf = [&](std::size_t index) {
        if (x[index] < from) {
            return -1;
        }
        if (x[index] > to) {
            return columns;
        }
        // A record exactly at `to` would come out as `columns`, so it is put in the last column.
        return std::min(static_cast<int>((x[index] - from) / columnWidth), columns - 1);
    };
    std::size_t index = range.first;
    while (index < range.last) {
        // One column: [start, end).
        const int column = columnOf(index);
        const std::size_t start = index;
        std::size_t lowest = index;
        std::size_t highest = index;
        while (index < range.last && columnOf(index) == column) {
            if (y[index] < y[lowest]) {
                lowest = index;
            }
            if (y[index] > y[highest]) {
                highest = index;
            }
            ++index;
        }
        const std::size_t end = index - 1;
        // The picks are in rising order, so equal ones are neighbours and comparing with the
        // previous one is enough. Records 5 to 9 with the highest at 5 and the lowest at 8 give 5,
        // 5, 8, 9, drawn as 5, 8, 9.
        std::size_t picked[] = {start, std::min(lowest, highest), std::max(lowest, highest), end};
        std::size_t previous = range.last;
        for (const std::size_t pick : picked) {
            if (pick != previous) {
                points.append({x[pick], y[pick]});
                previous = pick;
            }
        }
    }
    return points;
}

} // namespace skz::graphic
