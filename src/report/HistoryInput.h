#pragma once

// A report's input from a station's history: its records (each once, years assigned) and
// what the history knows of its reads. The caller reads both from the history; the report
// itself touches no database.

#include "proto/archive/DatedRecord.h"
#include "report/ReportInput.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace skz::report {

struct HistoryReads {
    std::string phone;
    std::string name; // empty when none was given
    std::int64_t reads = 0;
    std::optional<std::int64_t> firstRead; // seconds since 1970, UTC
    std::optional<std::int64_t> lastRead;
    // Of the latest read that knew it, in seconds.
    std::optional<std::int64_t> archivePeriod;
};

ReportInput HistoryReportInput(std::span<const DatedRecord> records, const HistoryReads& reads);

} // namespace skz::report
