// skzctl report: the station report from an archive file, as PDF, HTML and CSV.

#include "cli/commands/Commands.h"
#include "cli/common/DatabaseAccess.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/ReportOptions.h"
#include "proto/archive/ArchiveYears.h"
#include "report/ArchiveFileInput.h"
#include "report/ReportCsv.h"
#include "report/ReportHtml.h"
#include "report/ReportPdf.h"
#include "report/ReportText.h"
#include "station/report/StationReportInput.h"

#include <variant>

namespace skz::cli {

namespace {

// The outputs asked for; false after reporting the first that could not be written.
bool WriteOutputs(const report::ReportDocument& document, const ReportOptions& options,
                  const Console& console) {
    QString error;
    const bool written =
        (options.pdf.empty() ||
         report::WriteReportPdfFile(document, QString::fromStdString(options.pdf), error)) &&
        (options.html.empty() ||
         report::WriteReportHtmlFile(document, QString::fromStdString(options.html), error)) &&
        (options.csvDir.empty() ||
         report::WriteReportCsv(document.analysis, options.csvLocale,
                                QString::fromStdString(options.csvDir), error));
    if (!written) {
        console.Error(error.toStdString());
    }
    return written;
}

// The station's records of the period from its history, with the record before it and the
// one after it; an error text when there are none.
std::variant<report::ReportInput, std::string> DatabaseInput(const ReportOptions& options,
                                                             store::Database& db) {
    StationReportInput read =
        ReadStationReportInput(db, QString::fromStdString(options.phone), options.request);
    if (read.error.Failed()) {
        return DatabaseReadProblem(read.error);
    }
    if (read.noRecords) {
        return "the history holds no records of station " + options.phone + " in the period";
    }
    return std::move(*read.input);
}

// The records the report is made from: the archive file's, or the station's history's.
std::variant<report::ReportInput, std::string>
InputOf(const Invocation& invocation, const ReportOptions& options, const Console& console) {
    if (!options.phone.empty()) {
        const auto db = OpenDatabase(invocation, console);
        if (!db) {
            return std::string();
        }
        return DatabaseInput(options, *db);
    }
    const QString path = QString::fromStdString(options.file);
    auto input = report::ReadArchiveFileInput(path, options.readDate);
    if (const auto* error = std::get_if<report::ArchiveFileError>(&input)) {
        return ArchiveFileProblem(error->fault, options.file, error->reason);
    }
    return std::move(std::get<report::ReportInput>(input));
}

} // namespace

int RunReport(const Invocation& invocation, const Console& console) {
    const auto parsed = ParseReportOptions(invocation);
    const auto& options = std::get<ReportOptions>(parsed);
    const auto input = InputOf(invocation, options, console);
    if (const auto* error = std::get_if<std::string>(&input)) {
        // An empty text: the history could not be opened, and that was said already.
        if (!error->empty()) {
            console.Error(*error);
        }
        return EXIT_FAILED;
    }
    const report::ReportDocument document = report::MakeReportDocument(
        std::get<report::ReportInput>(input), options.request, report::WallClockNow());
    if (!WriteOutputs(document, options, console)) {
        return EXIT_FAILED;
    }
    const auto& a = document.analysis;
    console.out << "period " << IsoDateTime(analysis::LocalTimeOf(a.from)) << " .. "
                << IsoDateTime(analysis::LocalTimeOf(a.to)) << ", " << a.records.size()
                << " records, in band " << report::PercentText(a.CompliancePercent()).toStdString()
                << ", " << a.outages.size() << " outages\n";
    return EXIT_DONE;
}

} // namespace skz::cli
