// The sweep's shape: one worker process a modem (skzctl sweep; shape 0) against one thread
// a modem in one process (sweep_threads, SweepThreads.cpp; shape 1), for 1, 16 and 64
// modems, each modem an
// skz-station-sim of its own on a pseudo-terminal (9600 baud, a dial of 500 ms). All make
// the same calls (dial, the live values and the station number, hang-up) over a list of
// twenty stations a modem; the stop comes in each modem's second call. The benchmark
// watches the simulators' traffic logs:
// - bring-up: from the start of the sweep to each modem's first byte (the first modem's,
//   the median, the last modem's);
// - memory: once every modem is in its second call, the resident set, the proportional set
//   (shared pages divided among the processes that share them, the simulators among them)
//   and the private pages of the sweep and its workers, over the modems;
// - stop: SIGTERM to the sweep, then until the last modem whose call was up has received
//   its ATH, and until the sweep has ended.

#include "ProcessMemory.h"
#include "StationSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int STATIONS_A_MODEM = 20;
constexpr int POLL_MS = 10;
constexpr auto GIVE_UP = std::chrono::seconds(120);

enum Shape : int { PROCESSES = 0, THREADS = 1 };

struct Modem {
    std::string log;
    int watch = -1;
    std::streamoff read = 0; // how far the log has been read
    std::string rx;          // every byte the program sent, as the log has it so far
    double firstByteMs = -1;
    std::size_t rxAtStop = 0;
    double hangUpMs = -1;
};

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Adds the log's new whole lines to what the program sent ("<seconds> rx <hex bytes>", see
// TrafficLog.h): read from where the last read ended, so that the benchmark's own work
// stays small beside the sweep's on the shared cores.
void ReadOn(Modem& modem) {
    std::ifstream in(modem.log, std::ios::binary);
    in.seekg(modem.read);
    const std::string added{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto end = added.rfind('\n');
    if (end == std::string::npos) {
        return;
    }
    modem.read += static_cast<std::streamoff>(end + 1);
    std::istringstream lines(added.substr(0, end + 1));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string stamp;
        std::string kind;
        fields >> stamp >> kind;
        if (kind != "rx") {
            continue;
        }
        for (std::string hex; fields >> hex;) {
            modem.rx.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
        }
    }
}

// The simulators' logs, read on as they change.
class LogWatch {
public:
    explicit LogWatch(const std::vector<std::unique_ptr<skz::test::StationSim>>& sims)
        : fd_(inotify_init1(IN_NONBLOCK)) {
        for (const auto& sim : sims) {
            Modem modem;
            modem.log =
                QFileInfo(QString::fromStdString(sim->Link())).dir().filePath("log").toStdString();
            modem.watch = inotify_add_watch(fd_, modem.log.c_str(), IN_MODIFY);
            modems_.push_back(modem);
        }
    }
    ~LogWatch() { ::close(fd_); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    std::vector<Modem>& Modems() { return modems_; }

    void ReadAll() {
        for (auto& modem : modems_) {
            ReadOn(modem);
        }
    }

    // Reads the logs that change, calling `changed` on each, until `done` or the process
    // ends (false then), or GIVE_UP.
    bool Until(QProcess& process, const std::function<void(Modem&)>& changed,
               const std::function<bool()>& done) {
        const auto giveUp = Clock::now() + GIVE_UP;
        while (!done()) {
            if (process.state() == QProcess::NotRunning || process.waitForFinished(0) ||
                Clock::now() > giveUp) {
                return false;
            }
            pollfd wait{fd_, POLLIN, 0};
            ::poll(&wait, 1, POLL_MS);
            alignas(inotify_event) char events[4096];
            for (auto size = ::read(fd_, events, sizeof events); size > 0;
                 size = ::read(fd_, events, sizeof events)) {
                for (char* at = events; at < events + size;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    for (auto& modem : modems_) {
                        if (modem.watch == event->wd) {
                            ReadOn(modem);
                            changed(modem);
                        }
                    }
                    at += sizeof(inotify_event) + event->len;
                }
            }
        }
        return true;
    }

private:
    int fd_;
    std::vector<Modem> modems_;
};

struct Memory {
    double rssKb = 0;
    double pssKb = 0;
    double privateKb = 0; // pages of one process alone, whoever else runs
};

// The process and its children (the sweep's workers).
Memory TreeMemory(pid_t root) {
    std::vector<pid_t> pids = {root};
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (comm) state ppid ...": the name may hold spaces, so after its ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
            parent == root) {
            pids.push_back(std::stoi(name));
        }
    }
    Memory memory;
    for (const pid_t pid : pids) {
        const std::string proc = "/proc/" + std::to_string(pid);
        memory.rssKb += skz::bench::ProcFileKilobytes(proc + "/status", "VmRSS");
        memory.pssKb += skz::bench::ProcFileKilobytes(proc + "/smaps_rollup", "Pss");
        memory.privateKb += skz::bench::ProcFileKilobytes(proc + "/smaps_rollup", "Private_Clean") +
                            skz::bench::ProcFileKilobytes(proc + "/smaps_rollup", "Private_Dirty");
    }
    return memory;
}

void WriteStations(const QString& path, int count) {
    QFile list(path);
    list.open(QIODevice::WriteOnly | QIODevice::Truncate);
    list.write("name,phone\n");
    for (int i = 0; i < count; ++i) {
        list.write(
            QStringLiteral("Station %1,05%2\n").arg(i + 1).arg(i + 1, 8, 10, QChar('0')).toUtf8());
    }
}

void StartSweep(QProcess& sweep, Shape shape, const QTemporaryDir& work,
                const std::vector<std::unique_ptr<skz::test::StationSim>>& sims) {
    const int stations = static_cast<int>(sims.size()) * STATIONS_A_MODEM;
    QStringList ports;
    for (const auto& sim : sims) {
        ports << QString::fromStdString(sim->Link());
    }
    sweep.setWorkingDirectory(work.path());
    sweep.setStandardOutputFile(QProcess::nullDevice());
    sweep.setStandardErrorFile(QProcess::nullDevice());
    if (shape != PROCESSES) {
        sweep.start(QStringLiteral(SWEEP_THREADS), QStringList{QString::number(stations)} << ports);
        return;
    }
    WriteStations(work.filePath("stations.csv"), stations);
    QStringList args;
    for (const auto& port : ports) {
        args << "--port" << port;
    }
    args << "sweep"
         << "--stations" << work.filePath("stations.csv") << "--out" << work.filePath("rows.csv")
         << "--lock" << work.filePath("sweep.lock") << "--db" << work.filePath("history.sqlite");
    sweep.start(QStringLiteral(SKZCTL), args);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void SweepShape(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const auto modems = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        QTemporaryDir work;
        std::vector<std::unique_ptr<skz::test::StationSim>> sims;
        for (std::size_t i = 0; i < modems; ++i) {
            sims.push_back(std::make_unique<skz::test::StationSim>(QStringList{
                "--baud", "9600", "--dial-delay-ms", "500", "--seed", QString::number(i + 1)}));
        }
        LogWatch logs(sims);
        QProcess sweep;
        const auto started = Clock::now();
        const auto since = [](Clock::time_point from) {
            return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
        };
        StartSweep(sweep, shape, work, sims);
        auto& all = logs.Modems();
        // Up: every modem has its first byte, and is dialling its second station.
        const bool up = logs.Until(
            sweep,
            [&](Modem& modem) {
                if (modem.firstByteMs < 0 && !modem.rx.empty()) {
                    modem.firstByteMs = since(started);
                }
            },
            [&] {
                return std::ranges::all_of(all,
                                           [](const Modem& m) { return Count(m.rx, "ATD") >= 2; });
            });
        if (!up) {
            state.SkipWithError("the sweep did not bring every modem up");
            break;
        }
        const Memory memory = TreeMemory(static_cast<pid_t>(sweep.processId()));
        logs.ReadAll();
        for (auto& modem : all) {
            modem.rxAtStop = modem.rx.size();
        }
        const auto stopped = Clock::now();
        ::kill(static_cast<pid_t>(sweep.processId()), SIGTERM);
        logs.Until(
            sweep,
            [&](Modem& modem) {
                if (modem.hangUpMs < 0 &&
                    modem.rx.find("ATH", modem.rxAtStop) != std::string::npos) {
                    modem.hangUpMs = since(stopped);
                }
            },
            [&] {
                return std::ranges::all_of(all, [](const Modem& m) { return m.hangUpMs >= 0; });
            });
        sweep.waitForFinished(-1);
        const double endedMs = since(stopped);

        std::vector<double> firstBytes;
        std::vector<double> hangUps;
        for (const auto& modem : all) {
            firstBytes.push_back(modem.firstByteMs);
            if (modem.hangUpMs >= 0) {
                hangUps.push_back(modem.hangUpMs);
            }
        }
        const auto count = static_cast<double>(modems);
        state.counters["first_byte_first_ms"] = *std::ranges::min_element(firstBytes);
        state.counters["first_byte_median_ms"] = Median(firstBytes);
        state.counters["first_byte_last_ms"] = *std::ranges::max_element(firstBytes);
        state.counters["rss_MB_per_modem"] = memory.rssKb / 1024 / count;
        state.counters["pss_MB_per_modem"] = memory.pssKb / 1024 / count;
        state.counters["private_MB_per_modem"] = memory.privateKb / 1024 / count;
        state.counters["hung_up"] = static_cast<double>(hangUps.size());
        state.counters["stop_to_last_ATH_ms"] =
            hangUps.empty() ? -1 : *std::ranges::max_element(hangUps);
        state.counters["stop_to_end_ms"] = endedMs;
        state.SetIterationTime(since(started) / 1000);
    }
}

BENCHMARK(SweepShape)
    ->ArgNames({"shape", "modems"})
    ->Args({PROCESSES, 1})
    ->Args({THREADS, 1})
    ->Args({PROCESSES, 16})
    ->Args({THREADS, 16})
    ->Args({PROCESSES, 64})
    ->Args({THREADS, 64})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
