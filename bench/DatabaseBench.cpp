// The station history on SQLite: the import of a 100,000-record "TextRes.txt" (21 MB) into a
// new database, with the database's size per record; and the graph viewer showing a station
// of 500,000 records from the history, from the window's construction to its first painted
// plot, with the process's resident memory.

#include "ArchiveSample.h"
#include "ProcessMemory.h"
#include "graphic/window/TArchGraph.h"
#include "store/ImportArchive.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono;
using skz::bench::StatusKilobytes;
using namespace skz;

// The same day as READ_AT, which falls at 12:00 UTC on it; change the two together.
constexpr year_month_day READ_DAY{year{2026} / January / 31};
// The read's moment: 31 January 2026, noon UTC.
constexpr qint64 READ_AT = 1'769'860'800;
// Import stores the records under this number and StationFirstPlot opens the station by it, so
// both must use the same value.
const QString STATION = QStringLiteral("0501234567");

std::string ArchiveText(int records) {
    graphic::test::SampleArchive sample;
    // The larger run, 500,000 records at ten minutes each, spans about 3,472 days from here and
    // ends in early September 2025, before READ_DAY.
    sample.start = local_days{year{2016} / March / 1};
    sample.period = minutes{10};
    sample.count = records;
    return graphic::test::SampleArchiveText(sample);
}

// Opens the database, imports the text and closes it again: the handle is local, so it is gone
// before the caller goes on. ImportIntoSqlite relies on this when it measures the file.
store::ImportResult Import(const QString& file, const std::string& text) {
    store::DatabaseLocation location;
    location.file = file;
    auto opened = store::Database::Open(location);
    if (!opened.db) {
        // A failed open is reported through the same error field as a failed import, so callers
        // have one check to make.
        store::ImportResult failed;
        failed.error = store::NotOpenedError(opened.error);
        return failed;
    }
    const store::ReadInfo read{STATION, QStringLiteral("bench"), QStringLiteral("TextRes.txt"),
                               READ_DAY};
    return store::ImportArchiveText(*opened.db, read, READ_AT, text);
}

void ImportIntoSqlite(benchmark::State& state) {
    const auto records = static_cast<int>(state.range(0));
    const std::string text = ArchiveText(records);
    double bytes = 0;
    for (auto _ : state) {
        // Each pass gets a folder of its own, made while the clock is stopped. A database kept
        // from the pass before would already hold these records, and the check on newRecords
        // expects all of them to be new.
        state.PauseTiming();
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("history.sqlite"));
        state.ResumeTiming();
        const store::ImportResult result = Import(file, text);
        state.PauseTiming();
        // A partial import would give a time and a size per record for a smaller job, so it ends
        // the run.
        if (result.error.Failed() || result.counts.newRecords != records) {
            state.SkipWithError("import failed");
            return;
        }
        // Closed: the write-ahead log is in the file now.
        bytes = static_cast<double>(QFileInfo(file).size());
        state.ResumeTiming();
    }
    state.counters["MB_text"] = static_cast<double>(text.size()) / 1e6;
    state.counters["bytes_per_record"] = bytes / records;
}

void StationFirstPlot(benchmark::State& state) {
    const auto records = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    store::LocationChoice history;
    history.location.file = folder.filePath(QStringLiteral("history.sqlite"));
    // The history is filled once, before the loop, so the import is not in the measured time.
    if (Import(history.location.file, ArchiveText(records)).error.Failed()) {
        state.SkipWithError("import failed");
        return;
    }
    // Taken after the import, so memory the process still holds from filling the history is not
    // counted as added by the window.
    const double before = StatusKilobytes("VmRSS");
    double after = 0;
    for (auto _ : state) {
        // Nothing here writes this TextRes.txt; the records shown come from the history, through
        // SetDatabase and then OpenStation.
        graphic::TArchGraph window(folder.filePath(QStringLiteral("TextRes.txt")));
        window.SetDatabase(history);
        window.resize(1100, 780);
        window.OpenStation(STATION);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window) ||
            window.Archive().records.size() != static_cast<std::size_t>(records)) {
            state.SkipWithError("station not shown");
            return;
        }
        // Renders the window at once, which puts the first plot inside the measured pass.
        window.grab();
        // Read while the window still exists; it is destroyed at the end of the pass.
        after = StatusKilobytes("VmRSS");
    }
    state.counters["rss_MB"] = after / 1024;
    state.counters["rss_added_MB"] = (after - before) / 1024;
    // VmHWM is the peak of the whole process, so it also covers the import above and benchmarks
    // run earlier.
    state.counters["peak_rss_MB"] = StatusKilobytes("VmHWM") / 1024;
}

BENCHMARK(ImportIntoSqlite)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StationFirstPlot)->Arg(500'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
