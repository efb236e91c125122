#pragma once

// Which station each modem of a sweep's pool calls next. Every modem works through the
// stations in the file's order on its own, one call at a time: it takes the first station
// that is waiting, due, and not pinned to another modem. A station that the retry rule
// (RetryRule.h) calls again is due again on any free modem that may call it. Time is handed
// in, so the queue runs on any clock.

#include "cli/sweep/RetryRule.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

// A modem of the pool: its port, and whether it takes stations not pinned to a modem (a
// port named only in the stations file serves its own stations only).
struct PoolModem {
    std::string port;
    bool servesUnpinned = true;
};

// A station as the queue sees it: the modem it is pinned to, if any.
struct QueuedStation {
    std::optional<std::size_t> pinnedTo;
};

class SweepQueue {
public:
    using Time = std::chrono::milliseconds; // since any fixed start

    SweepQueue(const std::vector<QueuedStation>& stations, std::vector<PoolModem> modems,
               SweepRules rules);

    // The station `modem` should call now, counted as an attempt; none when nothing is
    // due for it.
    std::optional<std::size_t> Take(std::size_t modem, Time now);
    // The call ended in `outcome`; `mayRetry`: as the retry rule takes it.
    void Finished(std::size_t station, std::string_view outcome, bool mayRetry, Time now);
    // The call never happened (its modem failed first): the attempt is not counted and the
    // station waits for a modem again, due at once.
    void PutBack(std::size_t station);
    // The modem is out of the sweep. Returns the waiting stations no modem left may call;
    // they are finished.
    std::vector<std::size_t> ModemLost(std::size_t modem);

    // Whether every station is finished.
    bool Done() const;
    // When the next waiting station falls due, for any modem still in the sweep.
    std::optional<Time> NextDue() const;
    int Attempts(std::size_t station) const { return stations_[station].attempts; }
    // Whether the station waits for a call (a first one, or another after a retry).
    bool Waiting(std::size_t station) const { return stations_[station].state == State::Waiting; }

private:
    enum class State { Waiting, Calling, Finished };
    struct Entry {
        QueuedStation station;
        State state = State::Waiting;
        int attempts = 0;
        Time due{0};
    };

    bool MayCall(std::size_t modem, const Entry& entry) const;
    bool AnyModemMayCall(const Entry& entry) const;

    std::vector<Entry> stations_;
    std::vector<PoolModem> modems_;
    std::vector<bool> lost_;
    SweepRules rules_;
};

} // namespace skz::cli
