/*
 * Keeps a visible window within the data's extent plus a margin. Showing a range, zooming and
 * panning work out the window they want and leave it to one placing step to limit and store it.
 * That step also records whether everything is visible, which decides whether new data resets the
 * view.
 */
#include "graphic/TimeView.h"

#include <algorithm>

namespace skz::graphic {

namespace {

// With a single record (or several at one time), an hour around it.
constexpr double SINGLE_TIME_SPAN = 3'600'000;
constexpr double MARGIN = 0.02;

} // namespace

void TimeView::SetExtent(double first, double last) {
    const double keptFrom = from_;
    const double keptTo = to_;
    const bool keep = !showsAll_;
    first_ = first;
    last_ = std::max(first, last);
    // An extent under half an hour is replaced by an hour around its middle: ten minutes become an
    // hour, forty minutes stay.
    if (last_ - first_ < SINGLE_TIME_SPAN / 2) {
        const double middle = (first_ + last_) / 2;
        first_ = middle - SINGLE_TIME_SPAN / 2;
        last_ = middle + SINGLE_TIME_SPAN / 2;
    }
    if (keep && keptFrom >= Lowest() && keptTo <= Highest()) {
        from_ = keptFrom;
        to_ = keptTo;
        return;
    }
    ShowAll();
}

double TimeView::Lowest() const {
    return first_ - (last_ - first_) * MARGIN;
}
double TimeView::Highest() const {
    return last_ + (last_ - first_) * MARGIN;
}

void TimeView::ShowAll() {
    from_ = Lowest();
    to_ = Highest();
    showsAll_ = true;
}

void TimeView::Show(double from, double to) {
    if (to < from) {
        std::swap(from, to);
    }
    if (to - from < NARROWEST) {
        const double middle = (from + to) / 2;
        from = middle - NARROWEST / 2;
        to = middle + NARROWEST / 2;
    }
    Place(from, to);
}

void TimeView::ZoomAt(double factor, double anchor) {
    const double span = std::clamp(Span() * factor, NARROWEST, Highest() - Lowest());
    // The anchor keeps its share of the view. For a view of 0 to 100,000 with factor 0.5 at
    // 25,000, the share is 0.25 and the new view is 12,500 to 62,500, unless placing has to shift
    // it.
    const double share = Span() > 0 ? (anchor - from_) / Span() : 0.5;
    const double from = anchor - span * std::clamp(share, 0.0, 1.0);
    Place(from, from + span);
}

void TimeView::PanBy(double delta) {
    Place(from_ + delta, to_ + delta);
}

void TimeView::ShowEnd() {
    Place(Highest() - Span(), Highest());
}

void TimeView::Place(double from, double to) {
    // Limiting the span first keeps the clamp's bounds in order. A view past an edge is then
    // shifted back, not cut, so panning stops there with its span unchanged.
    const double span = std::min(to - from, Highest() - Lowest());
    from = std::clamp(from, Lowest(), Highest() - span);
    from_ = from;
    to_ = from + span;
    showsAll_ = span >= Highest() - Lowest();
}

} // namespace skz::graphic
