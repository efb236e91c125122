#pragma once

// The archive as the viewer holds it: every record of the file with its assigned time, and
// the same figures as columns ready to plot. Nothing is left out here; thinning for the
// screen happens when a view is drawn.

#include "graphic/Quantity.h"
#include "proto/archive/ArchiveLineParser.h"
#include "proto/archive/DatedRecord.h"

#include <array>
#include <chrono>
#include <span>
#include <string_view>
#include <vector>

namespace skz::graphic {

struct ArchiveSeries {
    std::vector<ArchiveLine> records;              // in the file's order
    std::vector<std::chrono::local_seconds> times; // one a record, never decreasing
    std::size_t skipped = 0;                       // lines that are not record lines

    // Plot columns: x is the wall-clock time in milliseconds since 1970 (no time zone);
    // values are in volts, amperes and kilowatt-hours.
    std::vector<double> x;
    std::array<std::vector<double>, QUANTITY_COUNT> values;
    std::vector<ArchState> states;

    bool Empty() const { return records.empty(); }
    const std::vector<double>& Values(Quantity quantity) const { return values[IndexOf(quantity)]; }
};

ArchiveSeries MakeArchiveSeries(std::string_view text, std::chrono::year_month_day today);
// A station's records from the history, already dated and in time order.
ArchiveSeries MakeStationSeries(std::span<const DatedRecord> records);

// Milliseconds since 1970 of a wall-clock time, and back to whole seconds.
double PlotX(std::chrono::local_seconds time);
std::chrono::local_seconds TimeOfPlotX(double x);

} // namespace skz::graphic
