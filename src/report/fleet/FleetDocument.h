#pragma once

// What the fleet's record as a document is made from: the lines worst first, the profiles
// they were judged against, and a source of each station's analysis for its plot, asked for
// one station at a time so that a fleet of any size needs one station's records in memory.

#include "analysis/StationAnalysis.h"
#include "analysis/fleet/FleetLine.h"
#include "analysis/fleet/FleetProfile.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skz::report {

struct FleetDocument {
    std::vector<analysis::fleet::FleetLine> lines; // worst first
    std::vector<analysis::fleet::FleetProfile> profiles;
    analysis::Time from = 0; // the span [from, to), wall clock
    analysis::Time to = 0;
    std::string version;      // the program's
    analysis::Time generated; // the document's time, wall clock
};

struct FleetStationPlot {
    std::optional<analysis::StationAnalysis> analysis; // none: no record to plot
    QString error; // set when the station's records could not be read: the writing stops
};

// The analysis of a station in exception over the span, for its page's plot.
using FleetPlotSource = std::function<FleetStationPlot(const analysis::fleet::FleetLine& line)>;

} // namespace skz::report
