#pragma once

// The report's plots over the period: the potential with the band shaded, output voltage and
// current, mains and battery, and a bar a day of the classes. Time without data is hatched.
// Long series are thinned to the lowest and highest value of each sliver of the width, so a
// year of records draws as fast as a day's and still shows every spike.

#include "analysis/StationAnalysis.h"
#include "report/PlotCanvas.h"

#include <vector>

namespace skz::report {

enum class PlotPanel { Potential, Output, Supply, DailyClasses };

inline constexpr PlotPanel PLOT_PANELS[] = {PlotPanel::Potential, PlotPanel::Output,
                                            PlotPanel::Supply, PlotPanel::DailyClasses};

// The panel's height in points for a given width, its title included.
double PlotPanelHeight(PlotPanel panel);

void DrawPlotPanel(PlotCanvas& canvas, const analysis::StationAnalysis& analysis, PlotPanel panel,
                   const QRectF& area);

} // namespace skz::report
