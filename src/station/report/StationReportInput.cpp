/*
 * Turns a station's stored span into the input of a report. The overload that takes a database
 * makes a reader for the one call and passes it to the other, which reads the span and packs its
 * records, reads and periods together.
 */
#include "station/report/StationReportInput.h"

#include "report/DatabaseInput.h"
#include "store/ReportSpan.h"

namespace skz {

StationReportInput ReadStationReportInput(store::Database& db, const QString& phone,
                                          const analysis::AnalysisRequest& request) {
    store::ReportSpanReader reader(db);
    return ReadStationReportInput(reader, phone, request);
}

StationReportInput ReadStationReportInput(store::ReportSpanReader& reader, const QString& phone,
                                          const analysis::AnalysisRequest& request) {
    // An open end has to reach the reader as none: only a time that is set is converted to local
    // time.
    const auto local = [](std::optional<analysis::Time> time) {
        return time ? std::optional(analysis::LocalTimeOf(*time)) : std::nullopt;
    };
    const store::ReportSpan span = reader.Read(phone, local(request.from), local(request.to));
    StationReportInput read;
    read.error = span.error;
    if (span.error.Failed()) {
        return read;
    }
    // The input is built for an empty span too, so callers must look at noRecords as well.
    read.noRecords = span.records.empty();
    const store::StationReads& reads = span.reads;
    read.input =
        report::DatabaseReportInput(span.records, {phone.toStdString(),
                                                   reads.name.toStdString(),
                                                   reads.reads,
                                                   reads.firstRead,
                                                   reads.lastRead,
                                                   {span.periods.begin(), span.periods.end()}});
    return read;
}

} // namespace skz
