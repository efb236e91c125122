#pragma once

// The visible time span of the plots, as the user zooms and pans over the archive's extent.

namespace skz::graphic {

class TimeView {
public:
    // The narrowest span shown, in milliseconds: ten seconds (the station archives at most
    // once a second).
    static constexpr double NARROWEST = 10'000;

    // New data from `first` to `last` (milliseconds; no data: nothing to show but the
    // default span). A zoomed view is kept when it still lies within the new extent;
    // otherwise, or when everything was shown, everything is shown again.
    void SetExtent(double first, double last);

    double From() const { return from_; }
    double To() const { return to_; }
    double Span() const { return to_ - from_; }
    bool ShowsAll() const { return showsAll_; }

    void ShowAll();
    // Shows [from, to] as far as it lies within the extent.
    void Show(double from, double to);
    // factor < 1 zooms in, > 1 out; the time under `anchor` stays where it is.
    void ZoomAt(double factor, double anchor);
    // Moves the view by `delta` milliseconds (later when positive), keeping its span.
    void PanBy(double delta);
    // Moves the view to the end of the extent, keeping its span.
    void ShowEnd();

private:
    // The extent with a margin either side, so the first and last records stand clear of
    // the plot's edges.
    double Lowest() const;
    double Highest() const;
    void Place(double from, double to);

    double first_ = 0;
    double last_ = 0;
    double from_ = 0;
    double to_ = 0;
    bool showsAll_ = true;
};

} // namespace skz::graphic
