// The graph viewer on an archive of 100,000 records (ten-minute records, almost two years):
// parsing the file into plot columns, the window from construction to its first painted
// plot, and one pan step of a view over half the archive (thinning and repainting). The
// process's resident memory is reported after the first plot.

#include "ArchiveSample.h"
#include "ProcessMemory.h"
#include "graphic/ArchiveSeries.h"
#include "graphic/window/TArchGraph.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace std::chrono;
using skz::bench::StatusKilobytes;
using namespace skz::graphic;

constexpr int RECORDS = 100'000;

// Built on the first call and kept until the process ends, so the reference stays valid. Callers
// fetch it before their loops to keep the generation out of the measured time.
const std::string& ArchiveText() {
    static const std::string text = [] {
        test::SampleArchive sample;
        // 100,000 records at ten minutes each span about 694 days, so the last one falls around 24
        // January 2026, a week before TODAY.
        sample.start = local_days{year{2024} / March / 1};
        sample.period = minutes{10};
        sample.count = RECORDS;
        return test::SampleArchiveText(sample);
    }();
    return text;
}

QString ArchivePath() {
    // Static, because the folder is deleted with its object and the file must last for all the
    // benchmarks that open it.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath("TextRes.txt");
        test::WriteFile(file, ArchiveText());
        return file;
    }();
    return path;
}

constexpr year_month_day TODAY{year{2026} / January / 31};

void ParseArchive(benchmark::State& state) {
    const std::string& text = ArchiveText();
    for (auto _ : state) {
        const ArchiveSeries series = MakeArchiveSeries(text, TODAY);
        // Keeps the compiler from dropping a parse whose result is not used otherwise.
        benchmark::DoNotOptimize(series.x.data());
    }
    state.counters["records"] = RECORDS;
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// Null if the window was not exposed in time, so callers must check. The caller owns the window.
std::unique_ptr<TArchGraph> ShownWindow() {
    auto window = std::make_unique<TArchGraph>(ArchivePath());
    window->resize(1100, 780);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        return nullptr;
    }
    // The first painted plot.
    window->grab();
    return window;
}

void FirstPlot(benchmark::State& state) {
    // Called for its effect: the text is generated and the file written before the memory reading
    // and the loop. Otherwise the first pass would pay for both, and the text would count as
    // memory added by the window.
    ArchivePath();
    const double before = StatusKilobytes("VmRSS");
    double after = 0;
    for (auto _ : state) {
        const auto window = ShownWindow();
        if (!window) {
            state.SkipWithError("window not shown");
            return;
        }
        after = StatusKilobytes("VmRSS");
    }
    state.counters["rss_MB"] = after / 1024;
    state.counters["rss_added_MB"] = (after - before) / 1024;
    state.counters["peak_rss_MB"] = StatusKilobytes("VmHWM") / 1024;
}

void PanStep(benchmark::State& state) {
    const auto window = ShownWindow();
    if (!window) {
        state.SkipWithError("window not shown");
        return;
    }
    // A reference into the window's own archive, valid while the window lives.
    const auto& x = window->Archive().x;
    // Records 25,000 to 75,000, the middle half, which leaves room to pan both ways.
    window->Show(x[RECORDS / 4], x[3 * RECORDS / 4]);
    // A fiftieth of the view, about 1,000 records, so the view reaches an end of the archive after
    // some 25 steps.
    double step = window->View().Span() / 50;
    for (auto _ : state) {
        window->PanBy(step);
        // Turns round at either end, so that later passes still move the view however many the
        // library runs.
        if (window->View().To() >= x.back() || window->View().From() <= x.front()) {
            step = -step;
        }
        // Paints before returning; update() would only queue the paint, and no event loop runs
        // here to carry it out.
        window->repaint();
    }
    state.counters["records_shown"] = RECORDS / 2;
}

BENCHMARK(ParseArchive)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FirstPlot)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PanStep)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
