#pragma once

// The sweep's modems at work: one worker process (skzctl sweep-worker) for each modem of
// the pool, each making one call at a time, all at the same time. The pool hands each free
// worker the next station the queue gives it, stores the archive records the workers send
// as they arrive, answers their questions before a clear, and gathers each station's
// result. A modem whose port cannot be opened is reported once and left out. A stop
// signal is passed on once to every worker still calling, which hangs up; the pool then
// waits for every worker to end, storing what they still send.
//
// Why processes: the link keeps one serial port and one request state for the whole
// program, as the windows need them; a process per modem gives each modem its own,
// unchanged and with nothing shared between calls.

#include "cli/common/Console.h"
#include "cli/sweep/RecordStore.h"
#include "cli/sweep/StationsFile.h"
#include "cli/sweep/SweepQueue.h"

#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skz::cli {

// A station's result: its last call, and the records of all its calls.
struct SweepResult {
    bool called = false; // a call ended with a result (not: never called, stop before it)
    std::string timestamp;
    std::string modem;
    std::string outcome;
    std::string problem;
    int attempts = 0;
    std::int64_t durationMs = 0;
    std::int32_t recordsNew = 0;
    std::int32_t recordsKnown = 0;
    std::int32_t rejected = 0;
    std::int32_t storeFailures = 0;
    std::string clock;
    std::string clear;
    std::string readEnd; // how the archive read ended: full, silence, ...; empty without one
    std::vector<std::string> values; // the station number and the live values, when read
};

// Where the pool takes its stations from: the stations file's own queue, or one shared
// with other machines. Indexes are the stations' places in the pool's list.
class PoolQueue {
public:
    using Time = SweepQueue::Time;
    virtual ~PoolQueue() = default;
    virtual std::optional<std::size_t> Take(std::size_t modem, Time now) = 0;
    // The call ended with `result`; the queue asks the retry rule (RetryRule.h) what follows,
    // with `mayRetry` false when the sweep is stopping or the call's end is unknown.
    virtual void Finished(std::size_t station, const SweepResult& result, bool mayRetry,
                          Time now) = 0;
    virtual void PutBack(std::size_t station) = 0;
    virtual std::vector<std::size_t> ModemLost(std::size_t modem) = 0;
    virtual bool Done() const = 0;
    virtual std::optional<Time> NextDue() const = 0;
    virtual int Attempts(std::size_t station) const = 0;
    virtual bool Waiting(std::size_t station) const = 0;
    // Called often while the pool runs: keeps what the queue holds for this pool alive.
    virtual void Tick(Time now) = 0;
};

struct PoolSettings {
    std::vector<PoolModem> modems;
    SweepRules rules;
    // The worker's arguments after "--port PORT".
    QStringList workerArguments;
    // --archive-dir, where the archive files stay; empty when they do not.
    std::string archiveDir;
};

class SweepPool {
public:
    // After every call: the station, its result so far, and when it is called again (none:
    // its result is final).
    using CallEnded = std::function<void(std::size_t station, const SweepResult& result,
                                         std::optional<std::chrono::milliseconds> again)>;
    // Returns "now" on the pool's clock; ISO time of the local clock for the rows.
    using Timestamp = std::function<std::string()>;

    // Without `shared` the stations are called in the list's order (SweepQueue); with it,
    // `shared` says which of `stations` to call.
    SweepPool(const std::vector<StationEntry>& stations, PoolSettings settings, RecordStore& store,
              const Console& console, Timestamp timestamp, PoolQueue* shared = nullptr);

    // Calls every station; returns once each has its final result, or after a stop once
    // every worker has ended.
    void Run(const CallEnded& onCallEnded);

    const std::vector<SweepResult>& Results() const { return results_; }
    // Some modem's port was opened (a call was made, whatever its outcome).
    bool AnyModemOpened() const { return anyOpened_; }
    int ModemsLeftOut() const { return leftOut_; }
    int Calls() const { return calls_; }

private:
    const std::vector<StationEntry>& stations_;
    PoolSettings settings_;
    RecordStore& store_;
    const Console& console_;
    Timestamp timestamp_;
    PoolQueue* shared_;
    std::vector<SweepResult> results_;
    bool anyOpened_ = false;
    int leftOut_ = 0;
    int calls_ = 0;
};

} // namespace skz::cli
