/*
 * Checks how a long series is cut down to what a plot can show, and how records are found by time.
 * Wavy makes a series whose lone spikes a plain every-nth choice could lose; the drawn points are
 * then compared with extremes worked out here record by record. The lookups run on a short list
 * with two records at one time, where neighbours and ties are easy to get wrong.
 */
#include "graphic/Decimation.h"

#include "RowName.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace skz::graphic {
namespace {

struct Series {
    std::vector<double> x;
    std::vector<double> y;
};

// A wavy series with lone spikes, one point a second.
Series Wavy(std::size_t count) {
    Series series;
    for (std::size_t index = 0; index < count; ++index) {
        series.x.push_back(static_cast<double>(index) * 1000.0);
        double y = std::sin(static_cast<double>(index) / 50.0) * 10.0;
        // The sine stays within 10 either way, so a single record moved by 100 stands clear of its
        // neighbours.
        if (index % 977 == 13) {
            y += 100.0;
        }
        if (index % 1231 == 7) {
            y -= 100.0;
        }
        series.y.push_back(y);
    }
    return series;
}

TEST(PointsToDraw, FewRecordsAreDrawnAllWithOneEitherSideOfTheView) {
    const Series series = Wavy(100);
    const auto all = PointsToDraw(series.x, series.y, -1000.0, 200'000.0, 50);
    ASSERT_EQ(all.size(), 100);
    EXPECT_EQ(all.front(), QPointF(series.x[0], series.y[0]));
    EXPECT_EQ(all.back(), QPointF(series.x[99], series.y[99]));

    // Records 20..30 are within the view; 19 and 31 carry the line to the edges.
    const auto part = PointsToDraw(series.x, series.y, 19'500.0, 30'500.0, 50);
    ASSERT_EQ(part.size(), 13);
    EXPECT_EQ(part.front().x(), 19'000.0);
    EXPECT_EQ(part.back().x(), 31'000.0);

    EXPECT_TRUE(PointsToDraw({}, {}, 0.0, 1.0, 50).isEmpty());
}

TEST(PointsToDraw, ManyRecordsGiveAtMostFourAColumnKeepingEachColumnsExtremes) {
    const Series series = Wavy(100'000);
    const double from = 12'345'000.0;
    const double to = 87'654'000.0;
    const int columns = 700;
    const auto drawn = PointsToDraw(series.x, series.y, from, to, columns);

    // Four points for each of 700 columns and 8 to spare: at most 2808 out of 100,000 records.
    ASSERT_LE(drawn.size(), 4 * columns + 2 * 4);
    ASSERT_GE(drawn.size(), 2 * columns);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
    // The view starts exactly on the record at 12,345,000, yet the line begins one record earlier;
    // the far edge mirrors this.
    EXPECT_EQ(drawn.front().x(), 12'344'000.0);
    EXPECT_EQ(drawn.back().x(), 87'655'000.0);

    // Every column's lowest and highest record is among the drawn points.
    const double width = (to - from) / columns;
    // Gives -1 outside the view, so the neighbours count for no column. The clamp keeps a record
    // exactly at the right edge, where the division gives about 700, in column 699.
    const auto columnOf = [&](double x) {
        return x < from || x > to ? -1
                                  : std::min(columns - 1, static_cast<int>((x - from) / width));
    };
    // Starting at the infinities lets a column's first record set both. A column spans about 107.6
    // seconds, over 100 records, so none keeps its infinity.
    std::vector<double> lowest(columns, INFINITY);
    std::vector<double> highest(columns, -INFINITY);
    for (std::size_t index = 0; index < series.x.size(); ++index) {
        const int column = columnOf(series.x[index]);
        if (column >= 0) {
            lowest[column] = std::min(lowest[column], series.y[index]);
            highest[column] = std::max(highest[column], series.y[index]);
        }
    }
    for (int column = 0; column < columns; ++column) {
        const auto has = [&](double y) {
            return std::any_of(drawn.begin(), drawn.end(), [&](const QPointF& point) {
                // Exact equality is meant: a drawn point has to be a record itself, not an
                // average.
                return columnOf(point.x()) == column && point.y() == y;
            });
        };
        EXPECT_TRUE(has(lowest[column])) << column;
        EXPECT_TRUE(has(highest[column])) << column;
    }
}

TEST(VisibleRecords, BinarySearchWithANeighbourEachSide) {
    const std::vector<double> x = {0, 10, 10, 20, 30};
    const auto range = [&](double from, double to) {
        // The range is half open: last is one past the right neighbour.
        const IndexRange found = VisibleRecords(x, from, to);
        return std::pair{found.first, found.last};
    };
    // Records 1 to 3 lie in the view, both at 10 among them; 0 and 4 are the neighbours.
    EXPECT_EQ(range(10, 20), (std::pair<std::size_t, std::size_t>{0, 5}));
    // No record lies between 11 and 19, so only the neighbours at 10 and 20 come back.
    EXPECT_EQ(range(11, 19), (std::pair<std::size_t, std::size_t>{2, 4}));
    // Left of all records there is only a right neighbour; past the end, only a left one.
    EXPECT_EQ(range(-5, -1), (std::pair<std::size_t, std::size_t>{0, 1}));
    EXPECT_EQ(range(31, 40), (std::pair<std::size_t, std::size_t>{4, 5}));
}

struct NearestCase {
    const char* name;
    double at;
    std::size_t nearest;
};

class NearestRecordAt : public testing::TestWithParam<NearestCase> {};

// Records at 0, 10, 10, 20 and 30.
TEST_P(NearestRecordAt, TheCloserTimeTheEarlierOnATie) {
    // At 15 the times 10 and 20 are equally near and the earlier wins, by its later record, index
    // 2. Asked for exactly 10, the first of the pair, index 1, is expected.
    const std::vector<double> x = {0, 10, 10, 20, 30};
    EXPECT_EQ(NearestRecord(x, GetParam().at), GetParam().nearest);
}

INSTANTIATE_TEST_SUITE_P(NearestRecord, NearestRecordAt,
                         testing::ValuesIn(std::vector<NearestCase>{
                             {"long before the first", -100, 0},
                             {"on the first", 0, 0},
                             {"nearer the first", 4, 0},
                             {"halfway to the second takes the first", 5, 0},
                             {"nearer the second", 6, 1},
                             {"on two at once takes the earlier", 10, 1},
                             {"after two at once takes the later of them", 14, 2},
                             {"halfway past two at once takes the earlier time", 15, 2},
                             {"nearer the fourth", 16, 3},
                             {"halfway to the last takes the fourth", 25, 3},
                             {"nearer the last", 26, 4},
                             {"on the last", 30, 4},
                             {"long after the last", 1000, 4},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz::graphic
