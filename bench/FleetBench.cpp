// A fleet's night. SweepEnds: twelve stations of 50 records at 9600 baud over four
// simulated modems, swept with the archive read's full end (the 11 silent record waits,
// --end-after-silence 0) and with the sweep's short end (2 s), side by side. QueueFleet:
// N stations of 50 records at 115200 baud in a queue of the benchmark's own PostgreSQL
// cluster, swept by two sweep processes of four modems each, as two machines would; the
// share of the round that the queue costs (its statements: claims, lease renewals, the
// calls' ends, looks at the round) is the time the sweeps spent in them against the round's
// wall time.

#include "PgCluster.h"
#include "StationSim.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Sims = std::vector<std::unique_ptr<skz::test::StationSim>>;

constexpr int RECORDS = 50;
constexpr int END_STATIONS = 12;
constexpr int MODEMS_A_SWEEP = 4;

// Stations `first` .. `first + count - 1` of the fleet.
void WriteStations(const QString& path, int count, int first = 0) {
    QFile list(path);
    list.open(QIODevice::WriteOnly | QIODevice::Truncate);
    list.write("name,phone\n");
    for (int i = first; i < first + count; ++i) {
        list.write(
            QStringLiteral("Station %1,05%2\n").arg(i + 1).arg(i + 1, 8, 10, QChar('0')).toUtf8());
    }
}

Sims StartSims(int count, const QString& baud) {
    Sims sims;
    for (int i = 0; i < count; ++i) {
        sims.push_back(std::make_unique<skz::test::StationSim>(
            QStringList{"--baud", baud, "--records", QString::number(RECORDS), "--record-gap-ms",
                        "0", "--dial-delay-ms", "500", "--seed", QString::number(i + 1)}));
    }
    return sims;
}

QStringList Ports(const Sims& sims, std::size_t first, std::size_t count) {
    QStringList ports;
    for (std::size_t i = first; i < first + count; ++i) {
        ports << "--port" << QString::fromStdString(sims[i]->Link());
    }
    return ports;
}

void SweepEnds(benchmark::State& state) {
    const QString silence = QString::number(state.range(0));
    double wall = 0;
    for (auto _ : state) {
        QTemporaryDir work;
        const Sims sims = StartSims(MODEMS_A_SWEEP, "9600");
        WriteStations(work.filePath("stations.csv"), END_STATIONS);
        QProcess sweep;
        sweep.setWorkingDirectory(work.path());
        const auto started = Clock::now();
        sweep.start(QStringLiteral(SKZCTL),
                    Ports(sims, 0, sims.size())
                        << "sweep"
                        << "--stations" << work.filePath("stations.csv") << "--archive"
                        << "--end-after-silence" << silence << "--out" << work.filePath("rows.csv")
                        << "--lock" << work.filePath("sweep.lock") << "--db"
                        << work.filePath("history.sqlite"));
        sweep.waitForFinished(-1);
        wall = std::chrono::duration<double>(Clock::now() - started).count();
        if (sweep.exitStatus() != QProcess::NormalExit || sweep.exitCode() != 0) {
            state.SkipWithError("the sweep failed");
            break;
        }
        state.SetIterationTime(wall);
    }
    state.counters["wall_s"] = wall;
}

// "Queue: 57 statements, 412 ms in the database"
double QueueMilliseconds(const QByteArray& err) {
    static const QRegularExpression line(QStringLiteral("Queue: (\\d+) statements, (\\d+) ms"));
    const auto match = line.match(QString::fromUtf8(err));
    return match.hasMatch() ? match.captured(2).toDouble() : -1;
}

// With range(1) 1 the two sweeps share one queue; with 0 each sweeps half of the fleet from
// a stations file of its own, as before the queue, for the wall time without it.
void QueueFleet(benchmark::State& state) {
    const auto stations = static_cast<int>(state.range(0));
    const bool queue = state.range(1) == 1;
    skz::test::PgCluster cluster;
    const QString db = cluster.NewDatabase(QStringLiteral("fleet"));
    if (db.isEmpty()) {
        state.SkipWithError("no PostgreSQL cluster");
        return;
    }
    double wall = 0;
    double queueMs = 0;
    for (auto _ : state) {
        QTemporaryDir work;
        const Sims sims = StartSims(2 * MODEMS_A_SWEEP, "115200");
        WriteStations(work.filePath("stations.csv"), stations);
        QProcess load;
        load.start(QStringLiteral(SKZCTL),
                   {"queue", "night", "--stations", work.filePath("stations.csv"), "--db", db});
        load.waitForFinished(-1);
        QProcess sweeps[2];
        const auto started = Clock::now();
        for (int i = 0; i < 2; ++i) {
            const QString name = i == 0 ? QStringLiteral("east") : QStringLiteral("west");
            sweeps[i].setWorkingDirectory(work.path());
            sweeps[i].start(
                QStringLiteral(SKZCTL),
                Ports(sims, static_cast<std::size_t>(i * MODEMS_A_SWEEP), MODEMS_A_SWEEP)
                    << "sweep"
                    << "--queue"
                    << "night"
                    << "--collector" << name << "--archive"
                    << "--new-round-after"
                    << "1"
                    << "--out" << work.filePath(name + ".csv") << "--lock"
                    << work.filePath(name + ".lock") << "--db" << db);
        }
        bool ok = true;
        queueMs = 0;
        for (auto& sweep : sweeps) {
            sweep.waitForFinished(-1);
            ok = ok && sweep.exitStatus() == QProcess::NormalExit && sweep.exitCode() == 0;
            queueMs += QueueMilliseconds(sweep.readAllStandardError());
        }
        wall = std::chrono::duration<double>(Clock::now() - started).count();
        if (!ok) {
            state.SkipWithError("a sweep failed");
            break;
        }
        state.SetIterationTime(wall);
    }
    state.counters["wall_s"] = wall;
    if (queue) {
        state.counters["queue_s"] = queueMs / 1000;
        // Each sweep's statements hold up its own loop only: the share of two sweeps' time.
        state.counters["queue_share_pct"] = queueMs / 1000 / (2 * wall) * 100;
    }
}

BENCHMARK(SweepEnds)->Arg(0)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(QueueFleet)
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({1000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
