/*
 * Checks the arithmetic of the visible time span without any window: the margins, zooming about a
 * point, panning and what happens when the data's extent changes. Each test sets an extent first
 * and then applies steps in turn, so later expectations rest on the view left by earlier ones.
 */
#include "graphic/TimeView.h"

#include <gtest/gtest.h>

namespace skz::graphic {
namespace {

// In milliseconds, the unit of plot times.
constexpr double HOUR = 3'600'000;

TimeView Over(double first, double last) {
    TimeView view;
    view.SetExtent(first, last);
    return view;
}

TEST(TimeView, ShowsEverythingWithAMarginAtFirst) {
    const TimeView view = Over(0, 100 * HOUR);
    EXPECT_TRUE(view.ShowsAll());
    // The margin is 2 percent of the extent at each end, so 100 hours are shown as 104.
    EXPECT_DOUBLE_EQ(view.From(), -2 * HOUR);
    EXPECT_DOUBLE_EQ(view.To(), 102 * HOUR);

    // One record: an hour around it.
    const TimeView single = Over(10 * HOUR, 10 * HOUR);
    EXPECT_DOUBLE_EQ(single.To() - single.From(), HOUR * 1.04);
    EXPECT_DOUBLE_EQ((single.From() + single.To()) / 2, 10 * HOUR);
}

TEST(TimeView, ZoomKeepsTheTimeUnderTheMouseInPlace) {
    TimeView view = Over(0, 100 * HOUR);
    view.ZoomAt(0.5, 20 * HOUR);
    EXPECT_FALSE(view.ShowsAll());
    EXPECT_DOUBLE_EQ(view.Span(), 52 * HOUR);
    // The mouse is 22 hours into a view of 104. After halving, that share puts the start at 9
    // hours and the end at 61.
    EXPECT_DOUBLE_EQ((20 * HOUR - view.From()) / view.Span(), 22.0 / 104.0);

    for (int step = 0; step < 100; ++step) {
        view.ZoomAt(0.5, 20 * HOUR);
    }
    // Repeated halving stops at the narrowest span allowed, with the time under the mouse still in
    // view.
    EXPECT_DOUBLE_EQ(view.Span(), TimeView::NARROWEST);
    EXPECT_LE(view.From(), 20 * HOUR);
    EXPECT_GE(view.To(), 20 * HOUR);

    for (int step = 0; step < 100; ++step) {
        view.ZoomAt(2, 20 * HOUR);
    }
    // Zooming out stops at the full view with its margins, however many steps follow.
    EXPECT_TRUE(view.ShowsAll());
    EXPECT_DOUBLE_EQ(view.From(), -2 * HOUR);
}

TEST(TimeView, PanningStopsAtTheExtent) {
    TimeView view = Over(0, 100 * HOUR);
    view.Show(10 * HOUR, 20 * HOUR);
    view.PanBy(5 * HOUR);
    EXPECT_DOUBLE_EQ(view.From(), 15 * HOUR);
    EXPECT_DOUBLE_EQ(view.To(), 25 * HOUR);
    view.PanBy(-1000 * HOUR);
    // The pan is cut short at the margin and the span is kept, so the view is now -2 to 8 hours,
    // not squeezed against the edge.
    EXPECT_DOUBLE_EQ(view.From(), -2 * HOUR);
    EXPECT_DOUBLE_EQ(view.Span(), 10 * HOUR);
    view.ShowEnd();
    EXPECT_DOUBLE_EQ(view.To(), 102 * HOUR);
    EXPECT_DOUBLE_EQ(view.Span(), 10 * HOUR);

    // A selection made backwards, and one too narrow.
    view.Show(30 * HOUR, 20 * HOUR);
    EXPECT_DOUBLE_EQ(view.From(), 20 * HOUR);
    // One millisecond is widened to the narrowest span.
    view.Show(30 * HOUR, 30 * HOUR + 1);
    EXPECT_DOUBLE_EQ(view.Span(), TimeView::NARROWEST);
}

TEST(TimeView, NewDataKeepsAZoomThatStillFitsAndFollowsAFullView) {
    TimeView zoomed = Over(0, 100 * HOUR);
    zoomed.Show(40 * HOUR, 50 * HOUR);
    zoomed.SetExtent(0, 150 * HOUR);
    EXPECT_DOUBLE_EQ(zoomed.From(), 40 * HOUR);
    EXPECT_DOUBLE_EQ(zoomed.To(), 50 * HOUR);
    EXPECT_FALSE(zoomed.ShowsAll());

    // The data now starts at 45 hours, so even with its margin of 2.1 hours it no longer covers a
    // view from 40. The zoom is dropped and everything is shown, up to 152.1.
    zoomed.SetExtent(45 * HOUR, 150 * HOUR);
    EXPECT_TRUE(zoomed.ShowsAll());
    EXPECT_DOUBLE_EQ(zoomed.To(), 150 * HOUR + 105 * HOUR * 0.02);

    TimeView full = Over(0, 100 * HOUR);
    // A full view stays full: it grows with the data instead of keeping its old limits.
    full.SetExtent(0, 200 * HOUR);
    EXPECT_TRUE(full.ShowsAll());
    EXPECT_DOUBLE_EQ(full.To(), 204 * HOUR);
}

} // namespace
} // namespace skz::graphic
