// skzctl report: the station report from an archive file, as PDF, HTML and CSV.

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/ReportOptions.h"
#include "proto/archive/ArchiveYears.h"
#include "report/ArchiveFileInput.h"
#include "report/ReportCsv.h"
#include "report/ReportHtml.h"
#include "report/ReportPdf.h"
#include "report/ReportText.h"

namespace skz::cli {

namespace {

// The outputs asked for; false after reporting the first that could not be written.
bool WriteOutputs(const report::ReportDocument& document, const ReportOptions& options,
                  const Console& console) {
    // An output whose option is empty counts as written. The chain runs PDF, HTML, CSV and stops
    // at the first failure: if the HTML fails, the PDF is already there and the CSV is not tried.
    // `error` therefore belongs to the one that failed.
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

} // namespace

int RunReport(const Invocation& invocation, const Console& console) {
    const auto parsed = ParseReportOptions(invocation);
    // Holds only for options that parse; std::get throws std::bad_variant_access when the result
    // is something else.
    const auto& options = std::get<ReportOptions>(parsed);
    if (!options.phone.empty()) {
        console.Error("a report from a station's history (--phone) needs the history store, "
                      "which this build does not have; use --file");
        return EXIT_USAGE;
    }
    const QString path = QString::fromStdString(options.file);
    // The read date given by the user wins over the day the file was written. value_or has its
    // argument evaluated either way, so the file's day is looked up even when it is not used.
    const auto input =
        report::ReadArchiveFileInput(path, options.readDate.value_or(report::FileWrittenDay(path)));
    // Returning on the error here is what lets std::get take the ReportInput below.
    if (const auto* error = std::get_if<report::ArchiveFileError>(&input)) {
        console.Error(error->message.toStdString());
        return EXIT_FAILED;
    }
    const report::ReportDocument document = report::MakeReportDocument(
        std::get<report::ReportInput>(input), options.request, report::WallClockNow());
    // The summary line is printed only when each output asked for was written.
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
