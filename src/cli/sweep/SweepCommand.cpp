// skzctl sweep: every station of a list or of a shared queue's round called over a pool of
// modems, one CSV row a station: in the list's order, or for a queue as the calls end.

#include "cli/common/ArchiveRun.h"
#include "cli/common/DatabaseAccess.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/StationReads.h"
#include "cli/common/StopSignals.h"
#include "cli/sweep/DatabaseRecordStore.h"
#include "cli/sweep/QueueDb.h"
#include "cli/sweep/SharedQueue.h"
#include "cli/sweep/StationsFile.h"
#include "cli/sweep/SweepCallWords.h"
#include "cli/sweep/SweepCommands.h"
#include "cli/sweep/SweepDefaults.h"
#include "cli/sweep/SweepLock.h"
#include "cli/sweep/SweepPool.h"
#include "proto/text/Decimal.h"
#include "proto/text/EscapedText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>

namespace skz::cli {

namespace {

// The local time with its offset from UTC: 2026-03-07T14:05:07+02:00.
std::string IsoTimestamp() {
    // Date, time and offset come from one reading of the clock, so they agree even when the offset
    // changes around that moment.
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    // The sign is taken off before the division and printed on its own; otherwise an offset of
    // less than an hour west of UTC would lose it. For example, -12600 seconds gives 210 minutes,
    // printed as "-03:30".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    // Room for any int the formatter could be handed, not only the real offsets (±14:00).
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() + zone;
}

// The value columns take their names from the same LiveFields and StationNumberField that name the
// values, so a new live field gets its column here by itself. The order must stay that of
// RowCells: four fixed cells, the station number, the live values, then the ten closing cells.
std::vector<std::string> HeaderCells() {
    std::vector<std::string> cells = {"timestamp", "name", "phone", "outcome"};
    Fields values = LiveFields({});
    values.insert(values.begin(), StationNumberField(0));
    for (const auto& field : values) {
        cells.push_back(field.key);
    }
    for (const char* cell : {"modem", "attempts", "duration_s", "records_new", "records_known",
                             "records_rejected", "read_end", "clock", "clear", "problem"}) {
        cells.emplace_back(cell);
    }
    return cells;
}

// The cells of a header line as written by CsvLine: plain names, no quotes.
std::vector<std::string> HeaderCellsOf(std::string_view line) {
    // Takes off "\n" as well as "\r\n", so a header saved with either line end compares equal.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    std::vector<std::string> cells;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        // At the last cell comma is npos and the count becomes a huge number, which substr cuts to
        // the rest of the line. "a,b" gives "a" and "b"; an empty line gives one empty cell.
        cells.emplace_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return cells;
        }
        start = comma + 1;
    }
}

std::string Joined(const std::vector<std::string>& cells) {
    std::string text;
    for (const auto& cell : cells) {
        text += (text.empty() ? "" : ", ") + cell;
    }
    return text;
}

// How the header `found` differs from this sweep's columns; empty when it does not.
std::string HeaderDifference(const std::vector<std::string>& found) {
    const std::vector<std::string> wanted = HeaderCells();
    if (found == wanted) {
        return {};
    }
    // Gives the cells of the first list that the second does not have, in the first list's order;
    // called both ways round it finds the lacking and the extra columns.
    const auto notIn = [](const std::vector<std::string>& cells,
                          const std::vector<std::string>& other) {
        std::vector<std::string> missing;
        for (const auto& cell : cells) {
            if (std::find(other.begin(), other.end(), cell) == other.end()) {
                missing.push_back(cell);
            }
        }
        return missing;
    };
    std::string text;
    if (const auto lacking = notIn(wanted, found); !lacking.empty()) {
        text = "it lacks " + Joined(lacking);
    }
    if (const auto extra = notIn(found, wanted); !extra.empty()) {
        text += (text.empty() ? "it has " : "; it has ") + Joined(extra) +
                ", which this sweep does not write";
    }
    // No name is lacking and none is extra, yet the lists are unequal, so what differs is their
    // arrangement.
    return text.empty() ? "its columns are in another order" : text;
}

// The longest header line looked at in a file appended to.
constexpr qint64 MAX_HEADER_LINE = qint64{64} * 1024;

// The rows' destination: the --out file, appended to, or standard output. A file whose
// header is not this sweep's is refused: its rows would fall under other columns.
class RowSink {
public:
    // The constructor settles where rows go and writes the header where one is due. It reports
    // trouble through two texts rather than an exception: Refusal() for a header of other columns,
    // Problem() for a failed open or write. The caller has to look at both before it hands over
    // rows.
    RowSink(const Invocation& invocation, const Console& console) : console_(console) {
        if (!invocation.Has("out")) {
            Write(CsvLine(HeaderCells()));
            return;
        }
        file_.setFileName(QString::fromStdString(invocation.Value("out")));
        // An existing but empty file counts as new and gets a header. This has to be found out
        // before the file is opened for appending, since that open creates it.
        const bool isNew = !file_.exists() || QFileInfo(file_).size() == 0;
        if (!isNew) {
            if (!file_.open(QIODevice::ReadOnly)) {
                Fail();
                return;
            }
            const QByteArray header = file_.readLine(MAX_HEADER_LINE);
            // The file was open for reading only, and a QFile must be closed before it can be
            // opened again in another mode.
            file_.close();
            if (const auto difference = HeaderDifference(
                    HeaderCellsOf(std::string_view(header.constData(), header.size())));
                !difference.empty()) {
                refusal_ = Quoted(file_.fileName().toStdString()) +
                           " holds rows of other columns than this sweep writes (" + difference +
                           "); give another --out file";
                return;
            }
        }
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
            Fail();
            return;
        }
        if (isNew) {
            Write(CsvLine(HeaderCells()));
        }
    }

    // Why the --out file is not appended to; empty when it is.
    const std::string& Refusal() const { return refusal_; }

    // False once the output cannot be written.
    bool Write(const std::string& line) {
        // The first failure is final: later rows are not tried, so no row lands after a gap and
        // Problem() keeps the first reason.
        if (!problem_.empty()) {
            return false;
        }
        // A file that is not open stands for standard output. After a refusal the file is closed
        // too while problem_ is still empty, so Refusal() must be tested before the first row is
        // written.
        if (!file_.isOpen()) {
            console_.out << line << std::flush;
            return true;
        }
        const auto size = static_cast<qint64>(line.size());
        // Flushing after each line hands a finished row to the system at once, so it does not wait
        // in the buffer while other stations are called. A short write counts as a failure.
        if (file_.write(line.data(), size) != size || !file_.flush()) {
            Fail();
            return false;
        }
        return true;
    }

    const std::string& Problem() const { return problem_; }

private:
    // Must be called straight after the failed operation, because errorString() tells of the
    // file's latest error.
    void Fail() {
        problem_ = "cannot write " + Quoted(file_.fileName().toStdString()) + ": " +
                   file_.errorString().toStdString();
    }

    const Console& console_;
    QFile file_;
    std::string problem_;
    std::string refusal_;
};

// The --port values, each once, in the order given.
std::vector<std::string> PoolPorts(const std::vector<std::string>& given) {
    // The order is kept because the first port is also the default port handed to the stations
    // file's parser. Ports A, B, A give A, B.
    std::vector<std::string> ports;
    for (const auto& port : given) {
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) {
            ports.push_back(port);
        }
    }
    return ports;
}

// The --port modems, then the ports named only in the stations file, which call their own
// stations only.
std::vector<PoolModem> PoolModems(const std::vector<std::string>& ports,
                                  const std::vector<StationEntry>& stations) {
    std::vector<PoolModem> modems;
    for (const auto& port : ports) {
        modems.push_back({port, true});
    }
    for (const auto& station : stations) {
        // The search runs over the list as it grows, so a port pinned by several stations is added
        // once. With --port A and stations pinned to B, B and A, the pool is A for general use and
        // B for its own stations; the pin to A does not take A out of general use.
        const bool known = std::any_of(modems.begin(), modems.end(),
                                       [&](const PoolModem& m) { return m.port == station.port; });
        if (station.pinned && !known) {
            modems.push_back({station.port, false});
        }
    }
    return modems;
}

QStringList WorkerArguments(const Invocation& invocation) {
    QStringList arguments;
    // --trace has to come before the subcommand's name; the worker's own options follow it.
    if (invocation.Has("trace")) {
        arguments << QStringLiteral("--trace") << QString::fromStdString(invocation.Value("trace"));
    }
    arguments << QStringLiteral("sweep-worker");
    for (const char* name : {"archive", "sync-clock", "clear"}) {
        if (invocation.Has(name)) {
            arguments << QStringLiteral("--") + QString::fromLatin1(name);
        }
    }
    if (invocation.Has("archive-dir")) {
        arguments << QStringLiteral("--archive-dir")
                  << QString::fromStdString(invocation.Value("archive-dir"));
    }
    // With --clear no silence limit is handed on, not even one that was given: the archive may be
    // cleared only after a read that reached the station's own end, and a read cut off by silence
    // would not show that.
    if (!invocation.Has("clear")) {
        arguments << QStringLiteral("--end-after-silence")
                  << QString::fromStdString(
                         invocation.Value("end-after-silence", DEFAULT_SWEEP_SILENCE_SECONDS));
    }
    return arguments;
}

// Whole seconds and one decimal, cut off and not rounded: 41290 ms gives 41 and 290 / 100 = 2, so
// "41.2". Integer arithmetic keeps the point a point whatever the locale. Expects a duration that
// is not negative.
std::string Seconds(std::int64_t milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%lld", static_cast<long long>(milliseconds / 1000),
                  static_cast<long long>(milliseconds % 1000 / 100));
    return text;
}

std::vector<std::string> RowCells(const StationEntry& station, const SweepResult& result) {
    // The live values plus one for the station number, the same number of columns as HeaderCells
    // puts there; worked out once, on the first row.
    static const std::size_t VALUE_CELLS = LiveFields({}).size() + 1;
    std::vector<std::string> cells = {result.timestamp, station.name, station.phone,
                                      result.outcome};
    // A call that read no values still fills these columns with empty cells; without them the
    // modem and everything after it would slide under the wrong headings.
    for (std::size_t i = 0; i < VALUE_CELLS; ++i) {
        cells.push_back(i < result.values.size() ? result.values[i] : std::string());
    }
    // A station without a dialled call gets an empty duration, so that it cannot be taken for a
    // call of 0.0 seconds.
    const bool dialled = result.attempts > 0;
    // The order must match the closing names in HeaderCells. The cell is taken by value because
    // the elements of an initializer list are const and could not be moved from.
    for (std::string cell :
         {result.modem, std::to_string(result.attempts),
          dialled ? Seconds(result.durationMs) : std::string(), std::to_string(result.recordsNew),
          std::to_string(result.recordsKnown), std::to_string(result.rejected), result.readEnd,
          result.clock, result.clear, result.problem}) {
        cells.push_back(std::move(cell));
    }
    return cells;
}

// "[3/12] North (0501111111) on /dev/ttyUSB0, call 1: ok; records 50 new, 0 known, 0
// rejected; 41.2 s"
std::string ProgressLine(const StationEntry& station, const SweepResult& result,
                         std::optional<std::chrono::milliseconds> again, std::size_t finished,
                         std::size_t total) {
    std::string line = "[" + std::to_string(finished) + "/" + std::to_string(total) + "] " +
                       Quoted(station.name) + " (" + Quoted(station.phone) + ")";
    // The modem and call number are named only if something was dialled, since before that there
    // is no call to number.
    if (result.attempts > 0) {
        line += " on " + result.modem + ", call " + std::to_string(result.attempts);
    }
    line += ": " + result.outcome;
    if (!result.problem.empty()) {
        line += ": " + result.problem;
    }
    line += "; records " + std::to_string(result.recordsNew) + " new, " +
            std::to_string(result.recordsKnown) + " known, " + std::to_string(result.rejected) +
            " rejected";
    if (!result.readEnd.empty()) {
        line += ", read end " + result.readEnd;
    }
    line += "; " + Seconds(result.durationMs) + " s";
    // Set only when the station will be called again; the wait is shown in whole seconds, with any
    // fraction dropped.
    if (again) {
        line += "; called again in " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(*again).count()) +
                " s";
    }
    return line + "\n";
}

// The rows go out in the stations file's order, each as soon as the rows before it are out.
class RowsInOrder {
public:
    // Keeps references to the stations, the sink and the console, so all three must outlive this
    // object. Station numbers are indexes into the stations list and have to mean the same station
    // in the results.
    RowsInOrder(const std::vector<StationEntry>& stations, RowSink& rows, const Console& console,
                bool inOrder)
        : stations_(stations), rows_(rows), console_(console), finished_(stations.size()),
          inOrder_(inOrder) {}

    void Finished(std::size_t station, const std::vector<SweepResult>& results) {
        // Without an order the row goes out at once, and next_ and finished_ stay untouched.
        if (!inOrder_) {
            Write(station, results);
            return;
        }
        finished_[station] = true;
        // Writes the finished station and the later ones that waited for it. If stations finish in
        // the order 2, 0, 1, the first writes nothing, the second writes row 0, and the third
        // writes rows 1 and 2.
        while (next_ < finished_.size() && finished_[next_]) {
            Write(next_++, results);
        }
    }

    // After the pool has ended: the rows still held back (a stop left earlier stations
    // uncalled), without the stations never called.
    void WriteRest(const std::vector<SweepResult>& results) {
        // Goes on from the first row not yet out, so no row is written twice. If station 1 was
        // never called but station 2 finished, row 2 goes out here. Does nothing when rows are not
        // held in order.
        for (; inOrder_ && next_ < finished_.size(); ++next_) {
            if (results[next_].called) {
                Write(next_, results);
            }
        }
    }

private:
    void Write(std::size_t station, const std::vector<SweepResult>& results) {
        // A failed write is reported once and the calls go on; RunSweep looks at the sink's
        // problem again for the exit status.
        if (!rows_.Write(CsvLine(RowCells(stations_[station], results[station]))) && !failed_) {
            failed_ = true;
            console_.Error(rows_.Problem());
        }
    }

    const std::vector<StationEntry>& stations_;
    RowSink& rows_;
    const Console& console_;
    // By station index: true once the station's final result is in, whether or not its row is out
    // yet.
    std::vector<bool> finished_;
    // The first station whose row is still to be settled; the rows before it are done with.
    std::size_t next_ = 0;
    bool inOrder_;
    bool failed_ = false;
};

struct SweepTotals {
    std::size_t called = 0;
    // Sorted by outcome name, so the summary lists the outcomes in the same order from one sweep
    // to the next.
    std::map<std::string, int> outcomes;
    std::int64_t recordsNew = 0;
    std::int64_t recordsKnown = 0;
    std::int64_t rejected = 0;
    // Every station called was ok, with no record rejected or left unstored and every
    // clear asked for done.
    bool allOk = true;
};

SweepTotals Totals(const std::vector<SweepResult>& results) {
    SweepTotals totals;
    for (const auto& result : results) {
        // Stations never called do not touch allOk, which therefore stays true even if nothing was
        // called. Whether the whole list was covered is a separate test in RunSweep.
        if (!result.called) {
            continue;
        }
        ++totals.called;
        ++totals.outcomes[result.outcome];
        totals.recordsNew += result.recordsNew;
        totals.recordsKnown += result.recordsKnown;
        totals.rejected += result.rejected;
        // An empty clear or clock means it was not asked for and does not count against the sweep.
        // A clear that was asked for but withheld does, even if the call itself was ok.
        totals.allOk = totals.allOk && result.outcome == OUTCOME_OK && result.rejected == 0 &&
                       result.storeFailures == 0 &&
                       (result.clear.empty() || result.clear == "cleared") &&
                       (result.clock.empty() || result.clock == "set");
    }
    return totals;
}

// The stations file's list; false after a usage error was reported.
bool ReadStationsFile(const std::string& path, const Invocation& invocation,
                      const std::vector<std::string>& ports, const Console& console,
                      StationsList& list) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        console.Error("cannot read " + Quoted(path) + ": " + file.errorString().toStdString());
        return false;
    }
    // Tested before readAll, so that a huge file named by mistake is not loaded into memory.
    if (static_cast<std::size_t>(file.size()) > MAX_STATIONS_FILE) {
        console.Error(Quoted(path) + " is too large to be a stations file");
        return false;
    }
    const QByteArray text = file.readAll();
    // The first --port and the --speed value go in as defaults; without --port the default port is
    // an empty string.
    list = ParseStations(std::string_view(text.data(), text.size()),
                         ports.empty() ? std::string() : ports.front(),
                         invocation.Value("speed", DEFAULT_SPEED));
    // An error of the list as a whole ends the sweep here. Single bad lines are kept in
    // list.skipped, which RunSweep reports before it goes on with the rest.
    if (!list.error.empty()) {
        console.Error(Quoted(path) + ": " + list.error);
        return false;
    }
    return true;
}

// The whole number of the option `name`, checked with the command line; `fallback` when it
// is not given.
std::uint64_t WholeOption(const Invocation& invocation, const char* name, std::uint64_t fallback) {
    constexpr std::uint64_t HIGHEST = 1'000'000;
    // Text that DigitsValue does not accept gives the fallback, just as a missing option does.
    return invocation.Has(name) ? DigitsValue(invocation.Value(name), HIGHEST).value_or(fallback)
                                : fallback;
}

SweepRules RulesOf(const Invocation& invocation) {
    SweepRules rules;
    rules.retries = static_cast<int>(WholeOption(invocation, "retries", DEFAULT_RETRIES));
    rules.retryAfter =
        std::chrono::seconds(WholeOption(invocation, "retry-after", DEFAULT_RETRY_AFTER.count()));
    return rules;
}

// Either queue is set and the sweep goes on, or it is null and status is what the sweep returns.
struct RoundOfQueue {
    std::unique_ptr<SharedQueue> queue;
    int status = EXIT_DONE; // without a queue: the sweep's exit status
};

// The queue's round this sweep works on, joined or opened.
RoundOfQueue JoinQueue(QueueDb& db, const Invocation& invocation, const SweepRules& rules,
                       const std::vector<std::string>& ports, const Console& console) {
    RoundOfQueue joined;
    const std::string name = invocation.Value("queue");
    SharedQueueSettings settings;
    settings.collector = invocation.Value("collector", DefaultCollector());
    settings.lease = std::chrono::seconds(WholeOption(invocation, "lease", DEFAULT_LEASE.count()));
    settings.rules = rules;
    const auto newRoundAfter = std::chrono::hours(
        WholeOption(invocation, "new-round-after", DEFAULT_NEW_ROUND_AFTER.count()));
    const RoundChoice round = db.JoinRound(name, settings.collector, newRoundAfter);
    // Round number 0 means there is nothing to join. If the round has ended, that is a normal
    // finish: the reason is printed as a plain message and the status stays EXIT_DONE. Any other
    // reason is an error.
    if (round.round == 0) {
        if (round.ended) {
            console.err << round.why << "\n" << std::flush;
        } else {
            console.Error(round.why);
            joined.status = EXIT_FAILED;
        }
        return joined;
    }
    std::string why;
    auto stations = db.Stations(round.round, why);
    // The text in why is what tells a failed read; an empty station list alone is not treated as a
    // failure.
    if (!why.empty()) {
        console.Error("the round's stations cannot be read: " + why);
        joined.status = EXIT_FAILED;
        return joined;
    }
    // Printed before the queue is built, because the station list and the settings are moved into
    // it below.
    console.err << "Queue " << Quoted(name) << ": round " << round.round
                << (round.opened ? " opened" : " joined") << " by " << Quoted(settings.collector)
                << ", " << stations.size() << " stations\n"
                << std::flush;
    settings.round = round.round;
    settings.modems = ports;
    joined.queue =
        std::make_unique<SharedQueue>(db, std::move(stations), std::move(settings), console);
    return joined;
}

} // namespace

// Everything that can turn the sweep away is settled before the pool is made: stations list,
// database location, queue database, lock, round, output. Only then do the calls run, followed by
// the held-back rows, the summary and the exit status. The order matters because joining a round
// and writing a header leave traces that a sweep which does not start should not leave.
int RunSweep(const Invocation& invocation, const Console& console) {
    const std::vector<std::string> ports = PoolPorts(invocation.ports);
    const bool shared = invocation.Has("queue");
    const std::string path = invocation.Value("stations");
    StationsList list;
    // For a queue the stations file is not read; the list stays empty until the round's stations
    // are put in it.
    if (!shared && !ReadStationsFile(path, invocation, ports, console, list)) {
        return EXIT_USAGE;
    }
    const store::LocationChoice history = DatabaseLocationOf(invocation);
    if (history.error.Failed()) {
        console.Error(OpenProblem(history.error));
        return EXIT_USAGE;
    }
    // Declared before the queue built on it, so it is destroyed after that queue.
    std::unique_ptr<QueueDb> queueDb;
    if (shared) {
        std::string why;
        queueDb = QueueDb::Open(history.location, why);
        if (!queueDb) {
            console.Error(why);
            // The exit status tells a database server that could not be used, a failure of the
            // run, from any other location, which is treated as a wrong command line.
            return history.location.kind == store::DatabaseLocation::Kind::PostgreSQL ? EXIT_FAILED
                                                                                      : EXIT_USAGE;
        }
    }
    // A named local, so it lives until RunSweep returns, past the last row and the summary. It is
    // taken before a round is joined or the output touched, so a sweep that finds it held changes
    // neither.
    const SweepLock lock(invocation.Value("lock"));
    if (!lock.Held()) {
        console.Error(lock.Problem() + "; this sweep does not start");
        return EXIT_USAGE;
    }
    for (const auto& skipped : list.skipped) {
        console.Error(Quoted(path) + ":" + std::to_string(skipped.line) + ": " + skipped.why +
                      "; line skipped");
    }
    const SweepRules rules = RulesOf(invocation);
    std::unique_ptr<SharedQueue> queue;
    if (shared) {
        RoundOfQueue joined = JoinQueue(*queueDb, invocation, rules, ports, console);
        if (!joined.queue) {
            return joined.status;
        }
        queue = std::move(joined.queue);
        // From here both kinds of sweep work on list.stations. The pool, the results and the rows
        // share its indexes, so it must not be reordered or changed any more.
        list.stations = queue->Entries();
    }
    // Making the sink may already write the header, so it comes after the lock and the round: a
    // sweep turned away by either adds nothing to the output.
    RowSink rows(invocation, console);
    if (!rows.Refusal().empty()) {
        console.Error(rows.Refusal());
        return EXIT_USAGE;
    }
    // An output that cannot be written ends the sweep before any station is dialled.
    if (!rows.Problem().empty()) {
        console.Error(rows.Problem());
        return EXIT_FAILED;
    }

#ifndef _WIN32
    // A worker that has ended (or a reader of the rows that has gone) fails a write
    // instead of ending the sweep.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    PoolSettings settings;
    settings.modems = PoolModems(ports, list.stations);
    settings.rules = rules;
    settings.workerArguments = WorkerArguments(invocation);
    settings.archiveDir = invocation.Value("archive-dir");
    DatabaseRecordStore store(history);
    // The queue pointer is null for a sweep of a stations file.
    SweepPool pool(list.stations, settings, store, console, IsoTimestamp, queue.get());
    // A shared queue's rows go out as the calls end: the other stations are other machines'.
    RowsInOrder ordered(list.stations, rows, console, !shared);
    std::size_t finished = 0;
    // Runs for each call result the pool reports. A value in again means the station will be
    // called once more after that wait; an empty one means the result is final.
    pool.Run([&](std::size_t station, const SweepResult& result,
                 std::optional<std::chrono::milliseconds> again) {
        // Retries do not count, and the sum is made before the line is printed, so the last of 12
        // stations shows as [12/12].
        finished += again ? 0 : 1;
        const StationEntry& entry = list.stations[station];
        // A terminal gets a line for retried calls too.
        if (console.errIsTerminal) {
            console.err << ProgressLine(entry, result, again, finished, list.stations.size())
                        << std::flush;
        } else if (!again) {
            // For a log: each station's final outcome, one line.
            console.err << Quoted(entry.name) << " (" << Quoted(entry.phone)
                        << "): " << result.outcome
                        << (result.problem.empty() ? "" : ": " + result.problem) << "\n"
                        << std::flush;
        }
        // Only a final result becomes a row, so a station called three times still gives one. The
        // pool must have stored the result before it calls back, because the row is built from
        // pool.Results().
        if (!again) {
            ordered.Finished(station, pool.Results());
        }
    });
    // Has to wait until Run has returned: before that, an earlier station could still finish and
    // its row would belong first.
    ordered.WriteRest(pool.Results());

    const SweepTotals totals = Totals(pool.Results());
    if (shared) {
        console.err << "Sweep of queue " << Quoted(invocation.Value("queue")) << ": "
                    << totals.called << " of the round's " << list.stations.size()
                    << " stations called by this sweep";
    } else {
        console.err << "Sweep: " << totals.called << " of " << list.stations.size()
                    << " stations called";
    }
    for (const auto& [outcome, count] : totals.outcomes) {
        console.err << ", " << count << " " << outcome;
    }
    console.err << "; " << list.skipped.size() << " lines skipped; " << settings.modems.size()
                << " modems, " << pool.ModemsLeftOut() << " left out; " << pool.Calls()
                << " calls; records: " << totals.recordsNew << " new, " << totals.recordsKnown
                << " known, " << totals.rejected << " rejected\n";
    if (queue) {
        console.err << "Queue: " << queue->Cost().statements << " statements, "
                    << queue->Cost().microseconds / 1000 << " ms in the database\n";
    }
    console.err << std::flush;
    // The port status is for a sweep that had stations but could open none of its modems. After a
    // stop signal it is not used, since the stop may be why no modem was opened.
    if (!list.stations.empty() && !pool.AnyModemOpened() && pool.ModemsLeftOut() > 0 &&
        StopSignal() == 0) {
        return EXIT_PORT;
    }
    // In a shared round other sweeps call some of the stations, so a lower count here is normal
    // and the queue's own failure state decides. For a stations file every entry must have been
    // called.
    const bool allCalled = shared ? !queue->Failed() : totals.called == list.stations.size();
    // A skipped line, a modem left out or an output problem makes the sweep fail even if all its
    // calls went well, so that a script reading the exit status learns of it.
    const bool allOk = totals.allOk && allCalled && list.skipped.empty() &&
                       pool.ModemsLeftOut() == 0 && rows.Problem().empty();
    return AfterStop(allOk ? EXIT_DONE : EXIT_FAILED);
}

} // namespace skz::cli
