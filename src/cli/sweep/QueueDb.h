#pragma once

// The sweep's queue in a PostgreSQL history, shared by the sweeps of several machines.
//
// A queue is a named list of stations (phone, name, speed, and the collector it is pinned
// to, if any). A round is one pass over the list: the stations of the list when the round
// opens, each waiting, then called (claimed under a lease), then done or failed; a retry
// puts a station back to waiting with the time it falls due. A sweep joins the open round
// of its queue; when there is none it opens one, unless the last round opened less than
// the sweep's new-round-after ago (one round a night, however many sweeps start). A round
// closes when none of its stations is waiting or being called.
//
// A claim takes the first station of the round, in the list's order, that is waiting and
// due or whose lease has lapsed, and that no other collector is pinned to; it locks that
// row only (SELECT ... FOR UPDATE SKIP LOCKED), so that two machines claiming at once get
// two stations. The lease is renewed while the call runs; when a machine dies its lease
// lapses and another collector takes the station, the lapsed call kept as "lapsed". Times
// are the database's clock, so that the machines' clocks need not agree.

#include "cli/sweep/StationsFile.h"
#include "store/Database.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skz::cli {

// A station's states in a round.
inline constexpr std::string_view ROUND_WAITING = "waiting";
inline constexpr std::string_view ROUND_CALLING = "calling";
inline constexpr std::string_view ROUND_DONE = "done";
inline constexpr std::string_view ROUND_FAILED = "failed";

struct QueueLoad {
    int added = 0;
    int kept = 0;
    int removed = 0;
    std::string error; // empty when the list was stored
};

struct RoundChoice {
    std::int64_t round = 0; // 0: no round to work on
    bool opened = false;    // this sweep opened it
    bool ended = false;     // the last round has ended and no new one is due yet
    std::string why;        // why there is no round to work on; empty when there is
};

// One station of a round, as the sweep's pool lists it.
struct RoundStation {
    std::string phone;
    std::string name;
    std::string speed;
};

struct QueueClaim {
    std::string phone;
    int attempt = 0;
    std::int64_t claimedMs = 0;
};

// What the round holds for a collector, on the database's clock.
struct RoundOutlook {
    int waiting = 0;                         // stations it may call, due now or later
    int othersCalling = 0;                   // stations it may call that another claim holds
    std::optional<std::int64_t> nextDueMs;   // of the waiting ones
    std::optional<std::int64_t> nextLapseMs; // of the others' leases
    std::int64_t nowMs = 0;
};

// A call's end, as the round keeps it.
struct QueueCallEnd {
    std::string state; // ROUND_WAITING (a retry), ROUND_DONE or ROUND_FAILED
    std::int64_t retryAfterMs = 0;
    int attempt = 0;
    std::int64_t claimedMs = 0;
    std::string modem;
    std::string outcome;
    std::string problem;
    std::int32_t recordsNew = 0;
    std::int32_t recordsKnown = 0;
    std::int32_t rejected = 0;
    std::string readEnd;
};

class QueueDb {
public:
    // The history at `location` when it is PostgreSQL; else why not.
    static std::unique_ptr<QueueDb> Open(const store::DatabaseLocation& location, std::string& why);

    // Stores `stations` as the queue's list, made when new; the open round keeps its own.
    QueueLoad Load(const std::string& queue, const std::vector<StationEntry>& stations);
    RoundChoice JoinRound(const std::string& queue, const std::string& collector,
                          std::chrono::milliseconds newRoundAfter);
    // Closes the open round, whatever it still holds, and opens a new one.
    RoundChoice NewRound(const std::string& queue, const std::string& collector);
    std::vector<RoundStation> Stations(std::int64_t round, std::string& why);

    // The next station for `collector`'s modem, held by `claim` for `lease`; none when
    // nothing is due for it. `why` is set when the database failed.
    std::optional<QueueClaim> Claim(std::int64_t round, const std::string& collector,
                                    const std::string& claim, const std::string& modem,
                                    std::chrono::milliseconds lease, std::string& why);
    // Every station `claim` holds gets a lease of `lease` from now; false on a failure.
    bool Renew(std::int64_t round, const std::string& claim, std::chrono::milliseconds lease);
    // The call has ended: the station's new state and the call's record.
    bool Finish(std::int64_t round, const std::string& phone, const std::string& collector,
                const std::string& claim, const QueueCallEnd& end);
    // The call never happened: the station waits again, the attempt not counted.
    bool PutBack(std::int64_t round, const std::string& phone, const std::string& claim);
    std::optional<RoundOutlook> Outlook(std::int64_t round, const std::string& collector,
                                        const std::string& claim);

    store::Database& Db() { return *db_; }
    std::string Problem() const { return problem_; }

private:
    explicit QueueDb(std::unique_ptr<store::Database> db) : db_(std::move(db)) {}
    RoundChoice OpenRound(const std::string& queue, const std::string& collector);

    std::unique_ptr<store::Database> db_;
    std::string problem_;
};

// The database's clock in milliseconds since 1970, as SQL.
extern const QString QUEUE_NOW_MS;

} // namespace skz::cli
