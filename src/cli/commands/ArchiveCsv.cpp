/*
 * Turns archive text into CSV in three steps: parse the lines, date the records from `today`,
 * format them; lines not parsed are only counted.
 */
#include "cli/commands/ArchiveCsv.h"

#include "proto/archive/ArchiveCsv.h"
#include "proto/archive/ArchiveLineParser.h"

namespace skz::cli {

ArchiveCsv ArchiveFileToCsv(std::string_view fileText, std::chrono::year_month_day today) {
    const ArchiveText archive = ParseArchiveText(fileText);
    ArchiveCsv csv;
    csv.skipped = archive.skipped;
    csv.text = ArchiveCsvText(DateRecords(archive.records, today));
    csv.rows = archive.records.size();
    return csv;
}

} // namespace skz::cli
