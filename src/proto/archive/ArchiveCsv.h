#pragma once

// The one CSV form of an archive, written by the viewer's export, `skzctl archive --csv` and
// the history export: a header row, then a row a record; the date and time first (ISO, the
// year assigned, no time zone), the values with dot decimals, the state as on, alarm or off;
// commas between cells, CR LF line ends, UTF-8 (plain ASCII in fact).

#include "proto/archive/DatedRecord.h"

#include <span>
#include <string>

namespace skz {

std::string ArchiveCsvHeader();
std::string ArchiveCsvRow(const DatedRecord& record);
std::string ArchiveCsvText(std::span<const DatedRecord> records);

} // namespace skz
