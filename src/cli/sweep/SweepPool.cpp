/*
 * Drives the worker processes from one event loop: the lines they print come in through Read and
 * Handle, and calls and answers go back through Send. Dispatch pairs idle workers with the
 * stations the queue hands out, and runs again when a worker is ready, a call ends, a modem is
 * lost or a wait is over. The callbacks run on the loop's own thread, so the results, the queue
 * and the reads are shared without locks. A worker and its modem have the same index, and a
 * station's index is the same in the queue, the list and the results.
 */
#include "cli/sweep/SweepPool.h"

#include "cli/common/DatabaseAccess.h"
#include "cli/common/StopSignals.h"
#include "cli/sweep/CallReads.h"
#include "cli/sweep/RetryRule.h"
#include "cli/sweep/SweepCallWords.h"
#include "cli/sweep/WorkerLine.h"
#include "cli/sweep/WorkerProcess.h"
#include "proto/text/Decimal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace skz::cli {

namespace {

// How often a stop is looked for and the queue's Tick is called, in milliseconds.
constexpr int STOP_POLL_MS = 50;
constexpr std::size_t MAX_WORKER_LINE = std::size_t{64} * 1024;

// A count from a worker's line; text that DigitsValue gives no value for counts as 0.
std::int32_t Count(const std::string& text) {
    return static_cast<std::int32_t>(DigitsValue(text, INT32_MAX).value_or(0));
}

// One modem's worker as the pool sees it. Entries are added only while Run starts the workers and
// are not removed, so an index stays good for the whole run; the callbacks hold the index because
// a reference would not survive the growth of the vector.
struct Worker {
    std::string port;
    std::unique_ptr<QProcess> process;
    // Output whose newline has not come yet.
    QByteArray pending;
    // The station of the call under way, set by Dispatch and reset when the call's end is handled.
    std::optional<std::size_t> calling;
    // Out of the sweep for good; nothing sets it back.
    bool lost = false;
    bool signalled = false;
    bool ready = false; // its port could be opened
};

// Turns a pinned station's port into the index of its modem: with modems on COM3 and COM5, a
// station pinned to COM5 gets 1. A pinned port must be one of the pool's, since without a match
// pinnedTo stays empty, which the queue reads as not pinned.
std::vector<QueuedStation> Queued(const std::vector<StationEntry>& stations,
                                  const std::vector<PoolModem>& modems) {
    std::vector<QueuedStation> queued;
    for (const auto& station : stations) {
        QueuedStation entry;
        for (std::size_t m = 0; station.pinned && m < modems.size(); ++m) {
            if (modems[m].port == station.port) {
                entry.pinnedTo = m;
            }
        }
        queued.push_back(entry);
    }
    return queued;
}

// The stations file's queue, in this process alone.
class FileQueue final : public PoolQueue {
public:
    FileQueue(const std::vector<StationEntry>& stations, const PoolSettings& settings)
        : queue_(Queued(stations, settings.modems), settings.modems, settings.rules) {}

    std::optional<std::size_t> Take(std::size_t modem, Time now) override {
        return queue_.Take(modem, now);
    }
    void Finished(std::size_t station, const SweepResult& result, bool mayRetry,
                  Time now) override {
        // The retry rule needs the outcome only; the rest of the result is for queues that pass it
        // on.
        queue_.Finished(station, result.outcome, mayRetry, now);
    }
    void PutBack(std::size_t station) override { queue_.PutBack(station); }
    std::vector<std::size_t> ModemLost(std::size_t modem) override {
        return queue_.ModemLost(modem);
    }
    bool Done() const override { return queue_.Done(); }
    std::optional<Time> NextDue() const override { return queue_.NextDue(); }
    int Attempts(std::size_t station) const override { return queue_.Attempts(station); }
    bool Waiting(std::size_t station) const override { return queue_.Waiting(station); }
    void Tick(Time) override {}

private:
    SweepQueue queue_;
};

// The pool's event loop over its workers.
class PoolRun {
public:
    PoolRun(const std::vector<StationEntry>& stations, const PoolSettings& settings,
            RecordStore& store, const Console& console, const SweepPool::Timestamp& timestamp,
            std::vector<SweepResult>& results, const SweepPool::CallEnded& onCallEnded,
            PoolQueue* shared)
        : stations_(stations), settings_(settings), console_(console), timestamp_(timestamp),
          results_(results), onCallEnded_(onCallEnded),
          ownQueue_(shared ? nullptr : std::make_unique<FileQueue>(stations, settings)),
          queue_(shared ? *shared : *ownQueue_),
          reads_(stations, store,
                 [this](const StationEntry& station) { return ArchiveFile(station); }) {}

    // Returns at once without stations; otherwise it stays in the loop until Ended finds no worker
    // running.
    void Run() {
        if (stations_.empty()) {
            return;
        }
        // Time zero for Now(), and so for the queue's due times.
        clock_.start();
        for (const auto& modem : settings_.modems) {
            StartWorker(modem.port);
        }
        QObject::connect(&dueTimer_, &QTimer::timeout, [this] { Dispatch(); });
        // Dispatch sets the next wait anew each time, so the timer must not repeat.
        dueTimer_.setSingleShot(true);
        QObject::connect(&stopPoll_, &QTimer::timeout, [this] {
            CheckStop();
            queue_.Tick(Now());
        });
        stopPoll_.start(STOP_POLL_MS);
        // Needed even before a worker is ready: if the queue has nothing left to call, this closes
        // the workers' input, and if its first station is due later, it sets the timer.
        Dispatch();
        // Only a worker's end quits the loop, so with none running it would never return.
        if (Running() > 0) {
            loop_.exec();
        }
    }

    bool anyOpened = false;
    // Modems lost for whatever reason: a failed port, or a worker that did not start or ended
    // early.
    int leftOut = 0;
    // Calls handed out, less those EndCall takes back because the port failed.
    int calls = 0;

private:
    SweepQueue::Time Now() const { return SweepQueue::Time(clock_.elapsed()); }

    // Starts this same program as the modem's worker. The entry is added even if the process does
    // not start, so that the indexes after it still match the modems'.
    void StartWorker(const std::string& port) {
        const std::size_t index = workers_.size();
        auto& worker = workers_.emplace_back();
        worker.port = port;
        worker.process = std::make_unique<QProcess>();
        QProcess& process = *worker.process;
        // Error output goes straight to this program's own, which leaves standard output to the
        // lines that Read takes apart.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        InOwnProcessGroup(process);
        // Connected before the start, so that neither early output nor an early end is missed.
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this, index] { Read(index); });
        QObject::connect(&process, &QProcess::finished, [this, index] { Ended(index); });
        QStringList arguments = {QStringLiteral("--port"), QString::fromStdString(port)};
        arguments += settings_.workerArguments;
        process.start(QCoreApplication::applicationFilePath(), arguments);
        if (!process.waitForStarted()) {
            const std::string problem =
                "cannot start the worker for " + port + ": " + process.errorString().toStdString();
            console_.Error(problem);
            // Without a process the worker is passed over by Dispatch and CheckStop, and Running
            // does not count it.
            worker.process.reset();
            LoseModem(index, problem);
        }
    }

    int Running() const {
        int running = 0;
        for (const auto& worker : workers_) {
            running += worker.process && worker.process->state() != QProcess::NotRunning;
        }
        return running;
    }

    // The write is buffered by QProcess and goes out from the event loop, so this does not wait
    // for the worker.
    void Send(Worker& worker, const std::vector<std::string>& fields) {
        const std::string line = WorkerLine(fields);
        worker.process->write(line.data(), static_cast<qint64>(line.size()));
    }

    // Gives stations to the idle workers, then closes the input of all if the queue is done, or
    // else sets the timer for a wait still to come.
    void Dispatch() {
        if (stopping_) {
            return;
        }
        const auto now = Now();
        for (std::size_t m = 0; m < workers_.size(); ++m) {
            Worker& worker = workers_[m];
            // A worker that has not said its port is open gets no station, so a port that fails at
            // the start costs no station an attempt.
            if (worker.lost || !worker.ready || worker.calling || !worker.process) {
                continue;
            }
            if (const auto station = queue_.Take(m, now)) {
                worker.calling = station;
                SweepResult& result = results_[*station];
                // A retry overwrites the time, the modem and the attempts of the call before it;
                // the record counts are left to add up.
                result.timestamp = timestamp_();
                result.modem = worker.port;
                result.attempts = queue_.Attempts(*station);
                ++calls;
                // Begun before the call is sent, so that the first record finds this call's read.
                reads_.Begin(*station);
                // The worker repeats the station's index in its lines, which is how Handle knows
                // they belong to this call.
                Send(worker, {"call", std::to_string(*station), stations_[*station].phone,
                              stations_[*station].speed});
            }
        }
        if (queue_.Done()) {
            for (auto& worker : workers_) {
                if (worker.process) {
                    worker.process->closeWriteChannel();
                }
            }
        } else if (const auto due = queue_.NextDue(); due && *due > now) {
            // The timer runs for what is left of the wait: a station due at 300000 ms, asked about
            // at 120000, brings Dispatch back after 180000 ms.
            dueTimer_.start(static_cast<int>((*due - now).count()));
        }
    }

    // Runs at every poll but acts once. After that Dispatch hands out nothing, Handle permits no
    // clear and an ended call earns no retry. Idle workers only have their input closed; those in
    // a call get the signal as well.
    void CheckStop() {
        const int signal = StopSignal();
        if (signal == 0 || stopping_) {
            return;
        }
        stopping_ = true;
        dueTimer_.stop();
        for (auto& worker : workers_) {
            if (!worker.process || worker.process->state() == QProcess::NotRunning) {
                continue;
            }
            worker.process->closeWriteChannel();
            if (worker.calling && !worker.signalled) {
                worker.signalled = true;
                const std::string problem = PassStopOn(*worker.process, signal);
                if (!problem.empty()) {
                    console_.Error("cannot pass the stop on to the worker for " + worker.port +
                                   ": " + problem + "; its call ends on its own");
                }
            }
        }
    }

    // Output comes in pieces of any size, so it is gathered and handed on by whole lines: "rea"
    // and then "dy" with its newline make the single line "ready".
    void Read(std::size_t index) {
        Worker& worker = workers_[index];
        worker.pending += worker.process->readAllStandardOutput();
        for (qsizetype end = worker.pending.indexOf('\n'); end >= 0;
             end = worker.pending.indexOf('\n')) {
            const std::string line = worker.pending.left(end).toStdString();
            worker.pending.remove(0, end + 1);
            Handle(index, WorkerFields(line));
        }
        // Only an unfinished line is left here; past 65536 bytes it is dropped, so that a worker
        // that never ends its line cannot fill the memory.
        if (static_cast<std::size_t>(worker.pending.size()) > MAX_WORKER_LINE) {
            worker.pending.clear();
        }
    }

    // Acts on one line by its first field. Until a worker is ready, only "ready" and a failed port
    // count; after that a line must name the station being called in its second field, and others
    // are ignored.
    void Handle(std::size_t index, const std::vector<std::string>& fields) {
        Worker& worker = workers_[index];
        if (!worker.ready && fields.size() == 1 && fields[0] == "ready") {
            worker.ready = true;
            anyOpened = true;
            Dispatch();
            return;
        }
        // No call has begun on this port, so unlike in EndCall there is no station to put back.
        if (!worker.ready && fields.size() == 2 && fields[0] == OUTCOME_PORT_FAILED) {
            LeaveOut(index, fields[1]);
            return;
        }
        if (!worker.calling || fields.size() < 2 || fields[1] != std::to_string(*worker.calling)) {
            return;
        }
        const std::size_t station = *worker.calling;
        if (fields[0] == "record" && fields.size() == 3) {
            reads_.Add(station, fields[2]);
        } else if (fields[0] == "stored?" && fields.size() == 4) {
            // Judged by this call's read alone, never by the station's earlier calls.
            const bool allStored =
                FinishRead(station, Count(fields[2]), Count(fields[3])) && !stopping_;
            // The answer is "keep" if a record is not stored, the read was finished before or a
            // stop is under way. FinishRead stands first in the condition so that the records are
            // committed during a stop too.
            Send(worker, {allStored ? "clear" : "keep", fields[1]});
        } else if (const auto done = ParseDone(fields)) {
            EndCall(index, done->report);
        }
    }

    // Made absolute, so that the path does not depend on the current folder; empty when no archive
    // folder is set.
    std::string ArchiveFile(const StationEntry& station) const {
        if (settings_.archiveDir.empty()) {
            return {};
        }
        return QFileInfo(QDir(QString::fromStdString(settings_.archiveDir))
                             .filePath(QString::fromStdString(ArchiveFileName(station.phone))))
            .absoluteFilePath()
            .toStdString();
    }

    // Commits the rest of the call's read, which received `received` records, and counts
    // what the history took in into the station's result; true when every record of the
    // read is stored. False, counting nothing, when the read was finished already.
    bool FinishRead(std::size_t station, std::int32_t received, std::int32_t rejected) {
        const auto takenIn = reads_.Finish(station, received, rejected);
        if (!takenIn) {
            return false;
        }
        const store::ReadCounts& counts = takenIn->counts;
        SweepResult& result = results_[station];
        result.recordsNew += counts.newRecords;
        result.recordsKnown += counts.known;
        if (!takenIn->kept) {
            // Whatever is neither new nor known counts as failed, and at least one does, so that
            // the failure shows in the result. Of 10 received, 4 new and 3 known leave 3; 6 new
            // and 4 known leave 0, which counts as 1.
            result.storeFailures += std::max(1, counts.received - counts.newRecords - counts.known);
            console_.Error(stations_[station].name +
                           ": the history was not kept: " + StoreProblem(takenIn->problem));
        } else if (counts.futureDated > 0) {
            // The rest of the read was kept, so only these records count as failures.
            result.storeFailures += counts.futureDated;
            console_.Error(stations_[station].name + ": " + std::to_string(counts.futureDated) +
                           " records would be dated after tomorrow (the station's clock?) and "
                           "were not stored");
        }
        return takenIn->AllStored();
    }

    // Settles the call that a worker reports as done; the worker must have a call under way, which
    // Handle has checked.
    void EndCall(std::size_t index, const SweepCallReport& report) {
        Worker& worker = workers_[index];
        const std::size_t station = *worker.calling;
        // Reset before anything else, so that the worker is idle when Dispatch looks for one
        // below.
        worker.calling.reset();
        SweepResult& result = results_[station];
        if (report.outcome == OUTCOME_PORT_FAILED) {
            // The port failed since the sweep began (a modem unplugged): the station waits
            // for another modem, and this call does not count.
            queue_.PutBack(station);
            --calls;
            result.attempts = queue_.Attempts(station);
            // A first attempt goes from 1 back to 0, which leaves no call to show, so the time and
            // modem that Dispatch wrote are removed. LoseModem also goes by the empty time.
            if (result.attempts == 0) {
                result.timestamp.clear();
                result.modem.clear();
            }
            reads_.Finish(station, 0, 0);
            LeaveOut(index, report.problem);
            return;
        }
        result.called = true;
        // The outcome and the values read are those of the last call alone, while the rejected and
        // stored records add up over the station's calls.
        result.outcome = report.outcome;
        result.problem = report.problem;
        result.durationMs = report.durationMs;
        result.rejected += report.rejected;
        // Counts nothing if a "stored?" question has finished this read already, so no record is
        // counted twice; without that question the records are committed here.
        FinishRead(station, report.records, report.rejected);
        result.clock = report.clock;
        result.clear = report.clear;
        result.readEnd = report.readEnd;
        result.values = report.values;
        // Comes after the result is filled in, because the queue is given all of it, and before
        // Waiting, whose answer it decides.
        queue_.Finished(station, result, !stopping_, Now());
        const bool again = queue_.Waiting(station);
        onCallEnded_(station, result,
                     again ? std::optional(settings_.rules.retryAfter) : std::nullopt);
        Dispatch();
    }

    // Reports the modem's port problem once and goes on without it.
    void LeaveOut(std::size_t index, const std::string& problem) {
        console_.Error(problem + "; the sweep goes on without this modem");
        // The worker gets nothing more to do, but Running counts it until it ends, so the loop
        // waits for it.
        workers_[index].process->closeWriteChannel();
        LoseModem(index, problem);
        // A station just put back may go to an idle modem now; if the queue is done instead, this
        // closes the other workers' input.
        Dispatch();
    }

    // The modem is out of the sweep for `why`; the stations only it could call are given up.
    void LoseModem(std::size_t index, const std::string& why) {
        Worker& worker = workers_[index];
        // A modem can be lost twice, first by its port and then by the end of its worker; only the
        // first counts.
        if (worker.lost) {
            return;
        }
        worker.lost = true;
        ++leftOut;
        // The queue has finished these stations itself, so no call will end for them and their
        // final result must be reported here.
        for (const auto station : queue_.ModemLost(index)) {
            SweepResult& result = results_[station];
            result.called = true;
            // A station called before keeps the time of that call.
            if (result.timestamp.empty()) {
                result.timestamp = timestamp_();
            }
            result.outcome = OUTCOME_NO_CONNECTION;
            result.problem = "no modem of the pool can call it: " + why;
            onCallEnded_(station, result, std::nullopt);
        }
    }

    // An open call is settled first: its station still counts as being called, so the queue could
    // not be done and the station would have no final result.
    void Ended(std::size_t index) {
        Worker& worker = workers_[index];
        if (worker.calling) {
            // The worker ended in the middle of a call: what it did is unknown.
            const std::size_t station = *worker.calling;
            worker.calling.reset();
            SweepResult& result = results_[station];
            result.called = true;
            result.outcome = OUTCOME_NO_ANSWER;
            result.problem = "the worker for " + worker.port + " ended during the call";
            // Commits the records that did arrive, though the worker gave no counts for them.
            FinishRead(station, 0, 0);
            queue_.Finished(station, result, false, Now());
            onCallEnded_(station, result, std::nullopt);
        }
        // Once the queue is done or a stop is under way, the workers are expected to end and no
        // modem is lost by it.
        if (!queue_.Done() && !stopping_) {
            LoseModem(index, "the worker for " + worker.port + " ended");
            Dispatch();
        }
        if (Running() == 0) {
            // Queued, so that it also ends a loop that has not begun yet.
            QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection);
        }
    }

    const std::vector<StationEntry>& stations_;
    const PoolSettings& settings_;
    const Console& console_;
    const SweepPool::Timestamp& timestamp_;
    std::vector<SweepResult>& results_;
    const SweepPool::CallEnded& onCallEnded_;
    // Declared before queue_, which may refer to the queue held here; members are set up in the
    // order of their declaration. Empty when a shared queue is used.
    std::unique_ptr<PoolQueue> ownQueue_;
    PoolQueue& queue_;
    std::vector<Worker> workers_;
    QElapsedTimer clock_;
    QEventLoop loop_;
    QTimer dueTimer_;
    QTimer stopPoll_;
    bool stopping_ = false;
    CallReads reads_;
};

} // namespace

// The results get one entry for each station here and keep that size. The stations are held by
// reference, so the list must outlive the pool and keep its order and length.
SweepPool::SweepPool(const std::vector<StationEntry>& stations, PoolSettings settings,
                     RecordStore& store, const Console& console, Timestamp timestamp,
                     PoolQueue* shared)
    : stations_(stations), settings_(std::move(settings)), store_(store), console_(console),
      timestamp_(std::move(timestamp)), shared_(shared), results_(stations.size()) {}

// The results are filled in while the run goes on; the other figures are copied only when it is
// over.
void SweepPool::Run(const CallEnded& onCallEnded) {
    PoolRun run(stations_, settings_, store_, console_, timestamp_, results_, onCallEnded, shared_);
    run.Run();
    anyOpened_ = run.anyOpened;
    leftOut_ = run.leftOut;
    calls_ = run.calls;
}

} // namespace skz::cli
