#pragma once

// The pool's stations from a queue shared through the history (QueueDb.h): each free modem
// claims the next station of the round, the leases of the calls running are renewed every
// third of the lease, and each call's end goes into the round. The pool's list is the
// round's stations; this sweep calls those it claims. It is done when the round holds no
// station it may call: none waiting, and none held by another collector whose lease could
// still lapse.

#include "cli/common/Console.h"
#include "cli/sweep/QueueDb.h"
#include "cli/sweep/SweepDefaults.h"
#include "cli/sweep/SweepPool.h"

#include <QElapsedTimer>
#include <map>
#include <set>

namespace skz::cli {

struct SharedQueueSettings {
    std::int64_t round = 0;
    std::string collector;
    std::chrono::milliseconds lease{DEFAULT_LEASE};
    SweepRules rules;
    std::vector<std::string> modems; // the pool's ports, by the pool's modem index
};

// What the queue cost the sweep: its statements and their time.
struct QueueCost {
    int statements = 0;
    std::int64_t microseconds = 0;
};

class SharedQueue final : public PoolQueue {
public:
    SharedQueue(QueueDb& db, std::vector<RoundStation> stations, SharedQueueSettings settings,
                const Console& console);

    // The pool's list: the round's stations, in the queue's order.
    std::vector<StationEntry> Entries() const;

    std::optional<std::size_t> Take(std::size_t modem, Time now) override;
    void Finished(std::size_t station, const SweepResult& result, bool mayRetry, Time now) override;
    void PutBack(std::size_t station) override;
    std::vector<std::size_t> ModemLost(std::size_t modem) override;
    bool Done() const override;
    std::optional<Time> NextDue() const override;
    int Attempts(std::size_t station) const override;
    bool Waiting(std::size_t station) const override;
    void Tick(Time now) override;

    const QueueCost& Cost() const { return cost_; }
    // Whether the database failed and the sweep stopped claiming.
    bool Failed() const { return failed_; }

private:
    struct Held {
        int attempt = 0;
        std::int64_t claimedMs = 0;
        std::string modem;
    };
    // A station's record counts over its calls so far.
    struct Counted {
        std::int32_t recordsNew = 0;
        std::int32_t recordsKnown = 0;
        std::int32_t rejected = 0;
    };

    void Look(Time now);
    void Report(const std::string& problem);

    // Times a statement of the queue.
    class Timed {
    public:
        explicit Timed(QueueCost& cost) : cost_(cost) { timer_.start(); }
        ~Timed() {
            ++cost_.statements;
            cost_.microseconds += timer_.nsecsElapsed() / 1000;
        }
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        QueueCost& cost_;
        QElapsedTimer timer_;
    };

    QueueDb& db_;
    std::vector<RoundStation> stations_;
    std::map<std::string, std::size_t> indexOf_;
    SharedQueueSettings settings_;
    const Console& console_;
    std::string claim_;
    std::map<std::size_t, Held> held_;
    std::map<std::size_t, Counted> counted_;
    std::map<std::size_t, int> attempts_;
    std::set<std::size_t> waitingAgain_;
    std::vector<bool> lost_;
    // The round as last looked at, on the pool's clock.
    int waiting_ = 0;
    int othersCalling_ = 0;
    std::optional<Time> nextDue_;
    Time lookedAt_{-1};
    Time renewedAt_{0};
    bool failed_ = false;
    QueueCost cost_;
};

} // namespace skz::cli
