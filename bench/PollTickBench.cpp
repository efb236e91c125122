// One polling tick of the live window (registers 1..5, then 31..35, each through the
// request window and its 5 ms step timer) against skz-station-sim at 9600 baud. The tick's
// time is set against the line time of the characters the simulator paced; what is left,
// halved, is the program's overhead per request. The resident memory is read after the
// ticks, with the main window and the live window up as in a polling session.

#include "StationSim.h"
#include "gui/connection/TModemSetup.h"
#include "gui/connection/WindowSession.h"
#include "gui/modbus/TMbusRequestWin.h"
#include "gui/station/TCurrentStatus.h"
#include "link/modem/ModemCntrl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace skz;
using Clock = std::chrono::steady_clock;

constexpr int TICKS = 50;
constexpr double BITS_PER_CHARACTER = 10;
constexpr int REQUESTS_PER_TICK = 2;

double ResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble();
        }
    }
    return 0;
}

void PollingTick(benchmark::State& state) {
    const auto baud = static_cast<std::int32_t>(state.range(0));
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    test::StationSim sim({"--baud", QString::number(baud), "--dial-delay-ms", "0"});
    TModemSetup mainWindow;
    mainWindow.show();
    TCurrentStatus live(WindowSession());
    live.show();
    if (!WindowSession().OpenPort(sim.Link(), "115200") ||
        ConnectModem(WindowSession(), "0501234567") != 1) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    std::array<std::int32_t, 17> values{};
    std::chrono::duration<double> ticking{0};
    int failures = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const std::int32_t first : {ModBusDef::MODUL_1_STATUS, ModBusDef::POWER_VOLTAG}) {
            failures += RunRequestWin(WindowSession(), ModBusDef::STATION_ADDRESS,
                                      ModBusDef::HOLDING_REG_READ, first, 5, values) == 1
                            ? 0
                            : 1;
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        ticking += took;
    }
    const double residentKiB = ResidentKiB();
    WindowSession().ClosePort();
    const auto paced = static_cast<double>(sim.SentByTheStation().size());
    const double ticks = static_cast<double>(state.iterations());
    const double lineSeconds = paced * BITS_PER_CHARACTER / baud / ticks;
    const double tickSeconds = ticking.count() / ticks;
    state.counters["failures"] = failures;
    state.counters["tick_ms"] = 1000 * tickSeconds;
    state.counters["line_ms"] = 1000 * lineSeconds;
    state.counters["overhead_ms_per_request"] =
        1000 * (tickSeconds - lineSeconds) / REQUESTS_PER_TICK;
    state.counters["rss_MiB"] = residentKiB / 1024;
}

BENCHMARK(PollingTick)
    ->Arg(9600)
    ->Iterations(TICKS)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
