#pragma once

// The fleet's record as a folder of HTML pages: index.html with the fleet's summary and the
// table of stations, each linked to its own page with its figures, quarters, outage register
// and plots as inline SVG. Relative links, nothing fetched from anywhere, no script: the
// folder opens from disk and from any web server.

#include "report/fleet/FleetDocument.h"

#include <QString>
#include <string_view>
#include <vector>

namespace skz::report {

// A station page's file name: "station-" and the phone with every character but ASCII
// digits, letters, '+' and '-' made '_' (a '#' would end a link's path, a '*' is no
// Windows file name), then ".html".
QString FleetPageName(std::string_view phone);

// The page names of the lines, in their order; a name two phones come to is told apart
// by a number.
std::vector<QString> FleetPageNames(const std::vector<analysis::fleet::FleetLine>& lines);

// Writes the pages into `folder`, made when missing; false with `error` set when a page
// cannot be written or a station read.
bool WriteFleetHtmlFolder(const FleetDocument& document, const FleetPlotSource& plots,
                          const QString& folder, QString& error);

} // namespace skz::report
