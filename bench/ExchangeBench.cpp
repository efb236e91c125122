// 200 register reads (5 registers) and 200 single-register writes with CommandControl
// against skz-station-sim at a given line speed. For each, the time per exchange is set
// against the line time of the characters the simulator paced (characters x 10 / baud).

#include "StationSim.h"
#include "link/modbus/ModBusMaster.h"
#include "link/modem/ModemCntrl.h"
#include "link/session/StationSession.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using namespace skz;
using Clock = std::chrono::steady_clock;

constexpr int EXCHANGES = 200;
constexpr double BITS_PER_CHARACTER = 10;

// Connects once, then makes one exchange per pass of the loop and times it by hand, so dialling
// and connecting stay out of the figures.
void Exchanges(benchmark::State& state, std::int32_t functionCode, std::int32_t registerAddress,
               std::int32_t count) {
    const auto baud = static_cast<std::int32_t>(state.range(0));
    // Declared before the session and so destroyed after it, on the early return too: the
    // simulator outlives the session that uses its link.
    test::StationSim sim({"--baud", QString::number(baud), "--dial-delay-ms", "0"});
    StationSession session;
    // The port is opened at 115200 for both arguments; the speed under test is the one given to
    // the simulator.
    if (!session.OpenPort(sim.Link(), "115200") || ConnectModem(session, "0501234567") != 1) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    // One element per register, sized by the same count that CommandControl receives.
    std::vector<std::int32_t> values(static_cast<std::size_t>(count), 3600);
    std::chrono::duration<double> exchanging{0};
    int failures = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Any result but 1 counts as a failure without ending the run. The time of a failed
        // exchange still enters the totals, so read the ratio together with the failures counter.
        failures += CommandControl(session, ModBusDef::STATION_ADDRESS, functionCode,
                                   registerAddress, count, values) == 1
                        ? 0
                        : 1;
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        exchanging += took;
    }
    session.ClosePort();
    const auto paced = static_cast<double>(sim.SentByTheStation().size());
    // With 2,000 characters at 9600 baud this is 2,000 x 10 / 9600 = 2.08 s, or 10.4 ms for each
    // of 200 exchanges.
    const double lineSeconds = paced * BITS_PER_CHARACTER / baud;
    const double exchanges = static_cast<double>(state.iterations());
    state.counters["failures"] = failures;
    state.counters["paced_chars"] = paced;
    state.counters["line_ms"] = 1000 * lineSeconds / exchanges;
    state.counters["exchange_ms"] = 1000 * exchanging.count() / exchanges;
    // 1 would mean that the exchanges took just the line time; 2.5 s against 2.08 s gives 1.2.
    state.counters["ratio"] = exchanging.count() / lineSeconds;
}

void ReadFiveRegisters(benchmark::State& state) {
    Exchanges(state, ModBusDef::HOLDING_REG_READ, ModBusDef::MODUL_1_STATUS, 5);
}

void WriteOneRegister(benchmark::State& state) {
    Exchanges(state, ModBusDef::HOLDING_REG_WRITE, ModBusDef::PERIOD_ARCHREFRESH, 1);
}

// Each Arg is a run of its own, with a new simulator and connection. The fixed iteration count
// makes the library skip its trial runs, which would connect again each time.
BENCHMARK(ReadFiveRegisters)
    ->Arg(9600)
    ->Arg(115200)
    ->Iterations(EXCHANGES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WriteOneRegister)
    ->Arg(9600)
    ->Arg(115200)
    ->Iterations(EXCHANGES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
