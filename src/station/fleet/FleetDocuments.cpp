/*
 * Joins the fleet's lines to the PDF and HTML writers, which fetch each station's plot through a
 * callback that reads the history. A failed read inside the callback is noted twice: as a mark on
 * the plot for the writer, and as the typed error in a local of the calling function. Once the
 * writer returns, Result chooses between that error and the writer's own words.
 */
#include "station/fleet/FleetDocuments.h"

#include "report/ReportText.h"
#include "report/fleet/FleetHtml.h"
#include "report/fleet/FleetPdf.h"
#include "station/report/StationReportInput.h"

#include <memory>

namespace skz {

namespace {

using analysis::fleet::FleetLine;

report::FleetDocument DocumentOf(const FleetRequest& request, const std::vector<FleetLine>& lines) {
    return {lines,      request.profiles,         request.from,
            request.to, report::ProgramVersion(), report::WallClockNow()};
}

// Each station's analysis over the span as its line was made: the report's own, against
// the band of the station's profile. A failed read is kept in `failure`.
report::FleetPlotSource PlotsFrom(store::Database& db, const FleetRequest& request,
                                  store::StoreError& failure) {
    // Shared, so that copies of the returned callable use one reader. `request` and `failure` are
    // captured by reference and must outlive the callable.
    auto reader = std::make_shared<store::ReportSpanReader>(db);
    return [reader, &request, &failure](const FleetLine& line) {
        report::FleetStationPlot plot;
        analysis::AnalysisRequest span;
        span.from = request.from;
        span.to = request.to;
        // A line whose profile is not found is still analysed, only without a band from a profile.
        if (const auto* profile = analysis::fleet::FindProfile(request.profiles, line.profile)) {
            span.band = profile->band;
        }
        const StationReportInput input =
            ReadStationReportInput(*reader, QString::fromStdString(line.phone), span);
        // A station the history does not hold is no failure: it gets a plot without an analysis,
        // as does one with no records in the span.
        if (input.error.Failed() && input.error.fault != store::StoreFault::UnknownStation) {
            failure = input.error;
            plot.error = QStringLiteral("history");
            return plot;
        }
        if (input.input && !input.noRecords) {
            plot.analysis = report::MakeReportDocument(*input.input, span, 0).analysis;
        }
        return plot;
    };
}

FleetDocumentWrite Result(bool written, const store::StoreError& failure, const QString& why) {
    FleetDocumentWrite result;
    if (!written) {
        // The history's error comes before the writer's words, so a document given up over a
        // failed read is not reported as a file problem.
        if (failure.Failed()) {
            result.error = failure;
        } else {
            result.fileProblem = why;
        }
    }
    return result;
}

} // namespace

FleetDocumentWrite WriteFleetPdf(store::Database& db, const FleetRequest& request,
                                 const std::vector<FleetLine>& lines, const QString& path) {
    store::StoreError failure;
    QString why;
    const bool written = report::WriteFleetPdfFile(DocumentOf(request, lines),
                                                   PlotsFrom(db, request, failure), path, why);
    return Result(written, failure, why);
}

FleetDocumentWrite WriteFleetHtml(store::Database& db, const FleetRequest& request,
                                  const std::vector<FleetLine>& lines, const QString& folder) {
    store::StoreError failure;
    QString why;
    const bool written = report::WriteFleetHtmlFolder(DocumentOf(request, lines),
                                                      PlotsFrom(db, request, failure), folder, why);
    return Result(written, failure, why);
}

} // namespace skz
