#pragma once

// The report's figures as CSV files for a spreadsheet: summary.csv, daily.csv, outages.csv
// and events.csv in one folder. Times are ISO (2025-03-10T14:05:00), durations whole
// seconds. The plain form separates with ',' and writes decimal dots; the Russian form
// separates with ';' and writes decimal commas.

#include "analysis/StationAnalysis.h"

#include <QString>
#include <string>

namespace skz::report {

enum class CsvLocale { Plain, Russian };

struct CsvTexts {
    std::string summary;
    std::string daily;
    std::string outages;
    std::string events;
};

CsvTexts MakeReportCsv(const analysis::StationAnalysis& analysis, CsvLocale locale);

// Writes the four files into `folder` (made when missing); false with `error` set when one
// cannot be written.
bool WriteReportCsv(const analysis::StationAnalysis& analysis, CsvLocale locale,
                    const QString& folder, QString& error);

} // namespace skz::report
