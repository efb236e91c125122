#pragma once

// skzctl fleet's outputs: the terminal table (one line a station, so that a job can grep it;
// the rules broken last, as long as they are), the stations' CSV (every figure) and the
// outages' CSV (one row an outage).

#include "analysis/fleet/FleetLine.h"

#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

std::string FleetTable(const std::vector<analysis::fleet::FleetLine>& lines,
                       std::string_view decimalSeparator);
std::string FleetCsv(const std::vector<analysis::fleet::FleetLine>& lines);
std::string FleetOutagesCsv(const std::vector<analysis::fleet::FleetLine>& lines);

} // namespace skz::cli
