#pragma once

// The archive as CSV for a spreadsheet or a script: a header row, then every record in the
// file's order (never thinned), one column a quantity; ISO 8601 times, dot decimals, commas
// between fields, CR LF line ends, UTF-8.

#include "graphic/ArchiveSeries.h"

#include <string>

namespace skz::graphic {

std::string ArchiveCsv(const ArchiveSeries& series);

} // namespace skz::graphic
