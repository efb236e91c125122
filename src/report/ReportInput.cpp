/*
 * Turns a station's records into a ReportDocument by running the analysis and attaching the
 * source, version and time.
 */
#include "report/ReportInput.h"

namespace skz::report {

ReportDocument MakeReportDocument(const ReportInput& input,
                                  const analysis::AnalysisRequest& request,
                                  analysis::Time generated) {
    analysis::AnalysisRequest withPeriod = request;
    // A period given in the request wins over the one read with the archive.
    if (!withPeriod.stationPeriod) {
        withPeriod.stationPeriod = input.stationPeriod;
    }
    return {analysis::AnalyseStation(input.records, withPeriod), input.source, ProgramVersion(),
            generated};
}

std::string ProgramVersion() {
    return SKZ_VERSION;
}

} // namespace skz::report
