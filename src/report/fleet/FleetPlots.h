#pragma once

// The panels a station's page of the fleet's record plots: its potential against the band,
// and its output voltage and current.

#include "report/ReportPlots.h"

namespace skz::report {

inline constexpr PlotPanel FLEET_PLOT_PANELS[] = {PlotPanel::Potential, PlotPanel::Output};

} // namespace skz::report
