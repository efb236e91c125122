#pragma once

// A report's input from a station's history: its records (each once, years assigned) and
// what the history knows of its reads. The archiving period is the station's when the reads
// of the span's records agree on it; when they disagree or none knew it, the report takes
// the median step of the records, and its header says why. The caller reads both from the history;
// the report itself touches no database.

#include "proto/archive/DatedRecord.h"
#include "report/ReportInput.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skz::report {

struct DatabaseReads {
    std::string phone;
    std::string name; // empty when none was given
    std::int64_t reads = 0;
    std::optional<std::int64_t> firstRead; // seconds since 1970, UTC
    std::optional<std::int64_t> lastRead;
    // The distinct archiving periods, in seconds, that the reads of the span's records knew.
    std::vector<std::int64_t> spanPeriods;
};

ReportInput DatabaseReportInput(std::span<const DatedRecord> records, const DatabaseReads& reads);

} // namespace skz::report
