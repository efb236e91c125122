// skz-station-sim: the pseudo-terminal and the poll loop around the simulator's logic.

#include "station-sim/PseudoTerminal.h"
#include "station-sim/SimOptions.h"
#include "station-sim/Simulator.h"
#include "station-sim/TrafficLog.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace skz::sim {

namespace {

// Set only by the handler: 0 until a stop is asked for, then the signal's number, which Run logs
// at the end. This type is one a handler may write.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
    stopSignal = signal;
}

// SIGTERM and SIGINT stay blocked except inside ppoll, so a stop request can only arrive
// while the loop waits and never slips in between the flag check and the wait. Returns the
// mask to wait with.
sigset_t CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigset_t waitMask;
    // From here a stop signal stays pending until ppoll swaps in the returned mask.
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    // The old mask may itself have blocked the two, and then ppoll could not be stopped.
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);
    return waitMask;
}

// A deadline already past gives zero, since ppoll refuses a negative time. 1.5 s left becomes 1
// second and 500,000,000 nanoseconds.
timespec Until(TimePoint deadline, TimePoint now) {
    const auto left = std::max(Nanoseconds{0}, deadline - now);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>((left - seconds).count())};
}

// Moves bytes between the terminal and the simulator: each turn takes what is due, writes what the
// terminal accepts, and sleeps until input, the next due time or a stop signal. The simulator's
// callback holds this object's address, so it must stay where it was built; the terminal and the
// log are borrowed and have to outlive it.
class Loop {
public:
    Loop(const SimOptions& options, PseudoTerminal& terminal, std::optional<TrafficLog>& log)
        : terminal_(terminal), log_(log),
          simulator_(options, [this](std::string_view text) { Event(text); }) {}

    void Event(std::string_view text) {
        if (log_) {
            log_->Event(text, Clock::now());
        }
    }

    // Runs until a stop signal or until the device vanishes; false on an I/O failure.
    bool Run(const sigset_t& waitMask) {
        // Once the device has vanished, output still waiting is not written.
        while (stopSignal == 0 && !simulator_.Vanished()) {
            const TimePoint now = Clock::now();
            const auto due = simulator_.TakeOutput(now);
            // Bytes the terminal has not taken yet stay in front, which keeps the order.
            backlog_.insert(backlog_.end(), due.begin(), due.end());
            if (!Flush()) {
                return false;
            }
            pollfd master{terminal_.Master(), POLLIN, 0};
            if (!backlog_.empty()) {
                // Asked for only with a backlog; an idle terminal is nearly always writable and
                // would wake the loop without pause.
                master.events |= POLLOUT;
            }
            const auto wakeup = simulator_.NextWakeup();
            const timespec timeout = wakeup ? Until(*wakeup, now) : timespec{};
            // A null timeout waits without limit, for input or a signal alone.
            if (ppoll(&master, 1, wakeup ? &timeout : nullptr, &waitMask) < 0) {
                if (errno == EINTR) {
                    // The loop condition then sees the stop signal.
                    continue;
                }
                std::perror("skz-station-sim: ppoll");
                return false;
            }
            // Input is read first even when an error or hangup is reported with it.
            if ((master.revents & POLLIN) != 0) {
                if (!Read()) {
                    return false;
                }
            } else if ((master.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                // Cannot happen while the slave is held open; never spin on it.
                std::fprintf(stderr, "skz-station-sim: the terminal failed\n");
                return false;
            }
        }
        return true;
    }

private:
    bool Read() {
        std::array<Byte, 4096> chunk{};
        const ssize_t count = read(terminal_.Master(), chunk.data(), chunk.size());
        if (count < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                return true;
            }
            std::perror("skz-station-sim: read");
            return false;
        }
        const auto received = std::span<const Byte>(chunk.data(), static_cast<std::size_t>(count));
        const TimePoint now = Clock::now();
        // Logged before it is served, so that the rx line stands ahead of the events it causes.
        if (log_) {
            log_->Received(received, now);
        }
        simulator_.Receive(received, now);
        return true;
    }

    bool Flush() {
        if (backlog_.empty()) {
            return true;
        }
        const ssize_t count = write(terminal_.Master(), backlog_.data(), backlog_.size());
        if (count < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                return true;
            }
            std::perror("skz-station-sim: write");
            return false;
        }
        // The write may take only part: of 10 bytes with 4 written, 4 are logged and 6 stay for
        // the next turn.
        const auto written = static_cast<std::size_t>(count);
        if (log_) {
            log_->Sent(std::span<const Byte>(backlog_.data(), written), Clock::now());
        }
        backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(written));
        return true;
    }

    PseudoTerminal& terminal_;
    std::optional<TrafficLog>& log_;
    Simulator simulator_;
    std::vector<Byte> backlog_;
};

int Run(const SimOptions& options) {
    // Before anything is created, so that a stop during the setup waits for the loop and the link
    // is still removed.
    const sigset_t waitMask = CatchStopSignals();
    PseudoTerminal terminal;
    std::string error;
    if (!terminal.Open(error)) {
        std::fprintf(stderr, "skz-station-sim: %s\n", error.c_str());
        return 1;
    }
    const bool linked = !options.link.empty();
    if (linked && !CreateLink(options.link, terminal.SlavePath(), error)) {
        std::fprintf(stderr, "skz-station-sim: %s\n", error.c_str());
        return 1;
    }
    const auto unlink = [&] {
        if (linked) {
            RemoveLink(options.link, terminal.SlavePath());
        }
    };
    std::ofstream logFile;
    std::optional<TrafficLog> log;
    if (!options.log.empty()) {
        logFile.open(options.log, std::ios::out | std::ios::trunc);
        if (!logFile) {
            std::fprintf(stderr, "skz-station-sim: cannot write %s\n", options.log.c_str());
            // The link, if one was asked for, exists by now and has to go on this way out too.
            unlink();
            return 1;
        }
        log.emplace(logFile, Clock::now());
    }

    Loop loop(options, terminal, log);
    const std::string readyPath = linked ? options.link : terminal.SlavePath();
    // Printed once the link and the log are in place, and flushed because output to a pipe is
    // buffered: whoever waits for this line can open the path.
    std::printf("READY %s\n", readyPath.c_str());
    std::fflush(stdout);
    loop.Event("ready " + readyPath);

    const bool ok = loop.Run(waitMask);
    if (stopSignal != 0) {
        loop.Event(stopSignal == SIGTERM ? "stop SIGTERM" : "stop SIGINT");
    }
    terminal.Close();
    unlink();
    return ok ? 0 : 1;
}

} // namespace

} // namespace skz::sim

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = skz::sim::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "skz-station-sim: %s (--help lists the switches)\n",
                     parsed.error.c_str());
        // 2 stands for a wrong command line, 1 for a failure in setup or while running.
        return 2;
    }
    if (parsed.help) {
        const auto help = skz::sim::HelpText();
        std::fwrite(help.data(), 1, help.size(), stdout);
        return 0;
    }
    return skz::sim::Run(parsed.options);
}
