// The station report on one year of ten-minute records (52,560), as the archive sample of
// the viewer's tests writes them (alarm and off spells, the battery carrying the station):
// the computations alone, the PDF, the HTML and the CSV from the computed figures, and the
// whole PDF from the archive file on disk (reading, years, computations, drawing, writing).

#include "ArchiveSample.h"
#include "report/ArchiveFileInput.h"
#include "report/ReportCsv.h"
#include "report/ReportHtml.h"
#include "report/ReportPdf.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <variant>

namespace {

using namespace std::chrono;
using namespace skz;

// 365 days of 144 records (6 an hour) make 52,560, so this count goes with the period set in
// ArchivePath().
constexpr int RECORDS = 52'560;
// Fixed, and later than the sampled year, so that the input does not depend on the day of the run.
constexpr year_month_day READ_DAY{year{2026} / January / 5};

// The first call writes the sample, later ones only return its path. The folder is static as well
// because a QTemporaryDir deletes its contents when destroyed, and the file must outlast the
// benchmarks that read it.
const QString& ArchivePath() {
    static QTemporaryDir folder;
    static const QString path = [] {
        graphic::test::SampleArchive sample;
        sample.start = local_days{year{2025} / January / 1};
        sample.period = minutes{10};
        sample.count = RECORDS;
        const QString file = folder.filePath("TextRes.txt");
        graphic::test::WriteFile(file, graphic::test::SampleArchiveText(sample));
        return file;
    }();
    return path;
}

// Parsed on the first call and then shared. std::get throws if the reader returns another
// alternative, so no benchmark runs without an input.
const report::ReportInput& Input() {
    static const report::ReportInput input =
        std::get<report::ReportInput>(report::ReadArchiveFileInput(ArchivePath(), READ_DAY));
    return input;
}

const report::ReportDocument& Document() {
    static const report::ReportDocument document =
        report::MakeReportDocument(Input(), {}, analysis::TimeOf(local_days{READ_DAY}));
    return document;
}

// The input is fetched before the loop and Document() after it, so neither reading the file nor
// building the document is timed.
void Computations(benchmark::State& state) {
    const auto& input = Input();
    for (auto _ : state) {
        const auto analysis = analysis::AnalyseStation(input.records, {});
        benchmark::DoNotOptimize(analysis.classes.inBand);
    }
    state.counters["records"] = static_cast<double>(input.records.size());
    state.counters["days"] = static_cast<double>(Document().analysis.daily.size());
}

void PdfFromFigures(benchmark::State& state) {
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new buffer each time, so that bytes ends as the size of one PDF and not a running
        // total.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        report::WriteReportPdf(Document(), buffer);
        bytes = buffer.size();
    }
    state.counters["kB"] = static_cast<double>(bytes) / 1e3;
}

void HtmlFromFigures(benchmark::State& state) {
    qsizetype characters = 0;
    for (auto _ : state) {
        characters = report::MakeReportHtml(Document()).size();
    }
    state.counters["kB"] = static_cast<double>(characters) / 1e3;
}

void CsvFromFigures(benchmark::State& state) {
    for (auto _ : state) {
        const auto csv = report::MakeReportCsv(Document().analysis, report::CsvLocale::Russian);
        benchmark::DoNotOptimize(csv.daily.data());
    }
}

// Reads and computes anew in each iteration, since Input() and Document() would hand back their
// first result. The path is taken before the loop to keep the writing of the sample out of the
// time.
void WholePdfFromTheFile(benchmark::State& state) {
    const QString path = ArchivePath();
    QTemporaryDir out;
    for (auto _ : state) {
        const auto input =
            std::get<report::ReportInput>(report::ReadArchiveFileInput(path, READ_DAY));
        const auto document =
            report::MakeReportDocument(input, {}, analysis::TimeOf(local_days{READ_DAY}));
        QString error;
        if (!report::WriteReportPdfFile(document, out.filePath("report.pdf"), error)) {
            state.SkipWithError(error.toStdString().c_str());
        }
    }
}

} // namespace

// Order matters in a full run: Computations leaves Document() built, so the benchmarks after it do
// not time its first call.
BENCHMARK(Computations)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfFromFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlFromFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(CsvFromFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(WholePdfFromTheFile)->Unit(benchmark::kMillisecond);
