// skzctl sweep over a pool of simulated modems: twelve stations, each with an archive of 50
// records at 9600 baud, read with --archive over 1, 2 and 4 modems (one skz-station-sim on
// its own pseudo-terminal each). The wall time of the whole sweep is set against the
// calls' own sum, and the program's CPU time (the sweep and its workers) is given per call.
// A second benchmark sweeps the live values only on a line without delays (no pacing, no
// dial delay): what a call costs the program beyond the line and the silent waits.

#include "ProcessMemory.h"
#include "StationSim.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int STATIONS = 12;
constexpr int RECORDS = 50;
constexpr int LIVE_STATIONS = 24;

struct SweepRun {
    double wallSeconds = 0;
    double cpuSeconds = 0; // skzctl and its workers
    bool ok = false;
};

SweepRun RunSweep(const QTemporaryDir& work,
                  const std::vector<std::unique_ptr<skz::test::StationSim>>& sims, int stations,
                  const QStringList& options) {
    QFile list(work.filePath(QStringLiteral("stations.csv")));
    list.open(QIODevice::WriteOnly | QIODevice::Truncate);
    list.write("name,phone\n");
    for (int i = 0; i < stations; ++i) {
        list.write(
            QStringLiteral("Station %1,05%2\n").arg(i + 1).arg(i + 1, 8, 10, QChar('0')).toUtf8());
    }
    list.close();
    QStringList args;
    for (const auto& sim : sims) {
        args << "--port" << QString::fromStdString(sim->Link());
    }
    args << "sweep"
         << "--stations" << work.filePath(QStringLiteral("stations.csv")) << "--out"
         << work.filePath(QStringLiteral("rows.csv")) << "--lock"
         << work.filePath(QStringLiteral("sweep.lock")) << "--db"
         << work.filePath(QStringLiteral("history.sqlite")) << options;
    QProcess process;
    process.setWorkingDirectory(work.path());
    const double cpuBefore = skz::bench::ChildrenCpuSeconds();
    const auto started = Clock::now();
    process.start(QStringLiteral(SKZCTL), args);
    process.waitForFinished(-1);
    SweepRun run;
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    run.cpuSeconds = skz::bench::ChildrenCpuSeconds() - cpuBefore;
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

// Runs the benchmark's iterations: each starts one simulator a modem, sweeps and times it.
// The last run; not ok when a sweep failed (the benchmark is then skipped with the error).
SweepRun Sweeps(benchmark::State& state, const QStringList& simSwitches, int stations,
                const QStringList& options) {
    const auto modems = static_cast<int>(state.range(0));
    SweepRun run;
    for (auto _ : state) {
        QTemporaryDir work;
        std::vector<std::unique_ptr<skz::test::StationSim>> sims;
        for (int i = 0; i < modems; ++i) {
            sims.push_back(std::make_unique<skz::test::StationSim>(simSwitches));
        }
        run = RunSweep(work, sims, stations, options);
        if (!run.ok) {
            state.SkipWithError("the sweep failed");
            break;
        }
        state.SetIterationTime(run.wallSeconds);
    }
    return run;
}

void SweepArchives(benchmark::State& state) {
    const SweepRun run = Sweeps(state,
                                {"--baud", "9600", "--records", QString::number(RECORDS),
                                 "--record-gap-ms", "0", "--dial-delay-ms", "500"},
                                STATIONS, {"--archive"});
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["cpu_ms_per_call"] = run.cpuSeconds * 1000 / STATIONS;
}

void SweepLiveOnAnInstantLine(benchmark::State& state) {
    const SweepRun run = Sweeps(state, {"--baud", "0", "--cmd-baud", "0", "--dial-delay-ms", "0"},
                                LIVE_STATIONS, {});
    state.counters["wall_ms_per_call"] =
        run.wallSeconds * 1000 * static_cast<double>(state.range(0)) / LIVE_STATIONS;
    state.counters["cpu_ms_per_call"] = run.cpuSeconds * 1000 / LIVE_STATIONS;
}

BENCHMARK(SweepArchives)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(SweepLiveOnAnInstantLine)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
