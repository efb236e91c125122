#pragma once

// The options of "skzctl report": where the records come from, the period, the band and
// the outputs.

#include "analysis/StationAnalysis.h"
#include "cli/common/CommandLine.h"
#include "report/ReportCsv.h"

#include <chrono>
#include <optional>
#include <string>
#include <variant>

namespace skz::cli {

struct ReportOptions {
    std::string file;  // an archive file; empty for a station's history
    std::string phone; // the station whose history; empty for a file
    std::optional<std::chrono::year_month_day> readDate;
    // The period, the band; the station's archiving period is the source's to give.
    analysis::AnalysisRequest request;
    std::string pdf;
    std::string html;
    std::string csvDir;
    report::CsvLocale csvLocale = report::CsvLocale::Plain;
};

// The options, or why they cannot be used; the days ParseCommandLine has checked.
std::variant<ReportOptions, std::string> ParseReportOptions(const Invocation& invocation);

} // namespace skz::cli
