#pragma once

// The archive as CSV for a spreadsheet or a script: every record of the series (never
// thinned) in the archive's one CSV form (proto/archive/ArchiveCsv.h).

#include "graphic/ArchiveSeries.h"

#include <string>

namespace skz::graphic {

std::string ArchiveCsv(const ArchiveSeries& series);

} // namespace skz::graphic
