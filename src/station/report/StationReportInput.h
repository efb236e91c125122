#pragma once

// A report's input from a station's history over a span: its records with the record before
// and the one after the span, and what the history knows of its reads and periods. The one
// way from the history to a report, for the viewer and for skzctl.

#include "analysis/StationAnalysis.h"
#include "report/ReportInput.h"
#include "store/Database.h"
#include "store/ReportSpan.h"
#include "store/StoreError.h"

#include <QString>
#include <optional>

namespace skz {

struct StationReportInput {
    std::optional<report::ReportInput> input; // none when the history could not be read
    bool noRecords = false;                   // read, but no record falls in the span
    store::StoreError error;                  // UnknownStation for a station not held
};

// The span is the request's [from, to); an open end takes the station's first or last record.
StationReportInput ReadStationReportInput(store::Database& db, const QString& phone,
                                          const analysis::AnalysisRequest& request);
// The same with a reader that serves one station after another.
StationReportInput ReadStationReportInput(store::ReportSpanReader& reader, const QString& phone,
                                          const analysis::AnalysisRequest& request);

} // namespace skz
