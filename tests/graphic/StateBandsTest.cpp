/*
 * Checks how records turn into bands of one state and how those bands are fitted to screen
 * columns. StateBandsOf joins runs of equal states; BandsToDraw gives each column the state that
 * fills most of it and marks alarms in a list of their own, so a short one is not lost.
 */
#include "graphic/StateBands.h"

#include <gtest/gtest.h>
#include <vector>

namespace skz::graphic {
namespace {

using enum ArchState;

TEST(StateBandsOf, RunsOfOneStateReachingHalfwayToTheNeighbours) {
    const std::vector<double> x = {0, 10, 20, 30, 40};
    const std::vector<ArchState> states = {On, On, Alarm, Off, Off};
    // On gives way to Alarm at 15, midway between 10 and 20; the outer bands stop at the first and
    // last record.
    const std::vector<StateBand> expected = {{0, 15, On}, {15, 25, Alarm}, {25, 40, Off}};
    EXPECT_EQ(StateBandsOf(x, states), expected);

    EXPECT_TRUE(StateBandsOf({}, {}).empty());
    const std::vector<double> one = {5};
    const std::vector<ArchState> alarm = {Alarm};
    EXPECT_EQ(StateBandsOf(one, alarm), (std::vector<StateBand>{{5, 5, Alarm}}));
}

TEST(BandsToDraw, EachColumnInItsLongestStateWithEveryAlarmMarked) {
    // Ten columns of 100 over [0, 1000].
    const std::vector<StateBand> bands = {
        {-50, 301, On},    // into column 3
        {301, 302, Alarm}, // a moment of alarm within column 3
        {302, 520, On},    //
        {520, 600, Off},   // most of column 5
        {600, 820, On},    // nothing after: column 9 stays empty
    };
    const BandsOnScreen drawn = BandsToDraw(bands, 0, 1000, 10);
    // Column 5 has 20 of On against 80 of Off. Column 8 has 20 of On and no other state, so On
    // reaches 900.
    EXPECT_EQ(drawn.bands, (std::vector<StateBand>{{0, 500, On}, {500, 600, Off}, {600, 900, On}}));
    // One unit of alarm widens to its whole column, 300 to 400.
    EXPECT_EQ(drawn.alarms, (std::vector<StateBand>{{300, 400, Alarm}}));

    // Zoomed in, the alarm has columns of its own.
    const BandsOnScreen close = BandsToDraw(bands, 300, 303, 3);
    EXPECT_EQ(close.bands,
              (std::vector<StateBand>{{300, 301, On}, {301, 302, Alarm}, {302, 303, On}}));
    EXPECT_EQ(close.alarms, (std::vector<StateBand>{{301, 302, Alarm}}));

    EXPECT_TRUE(BandsToDraw(bands, 2000, 3000, 10).bands.empty());
    EXPECT_TRUE(BandsToDraw(bands, 0, 1000, 0).bands.empty());
    EXPECT_TRUE(BandsToDraw({}, 0, 1000, 10).alarms.empty());
}

TEST(BandsToDraw, ALoneRecordStillShowsAColumn) {
    const std::vector<StateBand> bands = {{250, 250, Alarm}};
    // A band of no length fills column 2, where 250 falls.
    const BandsOnScreen drawn = BandsToDraw(bands, 0, 1000, 10);
    EXPECT_EQ(drawn.bands, (std::vector<StateBand>{{200, 300, Alarm}}));
    EXPECT_EQ(drawn.alarms, (std::vector<StateBand>{{200, 300, Alarm}}));
}

} // namespace
} // namespace skz::graphic
