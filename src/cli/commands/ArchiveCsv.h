#pragma once

// The archive file as a CSV, read the way the graph viewer reads it: each record line
// parsed back, the years assigned so that the records run forward and the last one falls
// in the current year (or the year before when its day is still to come).

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace skz::cli {

struct ArchiveCsv {
    // The archive's one CSV form (proto/archive/ArchiveCsv.h).
    std::string text;
    std::size_t rows = 0;
    // Lines of the file that are not record lines (a date no calendar has, a damaged line).
    std::size_t skipped = 0;
};

ArchiveCsv ArchiveFileToCsv(std::string_view fileText, std::chrono::year_month_day today);

} // namespace skz::cli
