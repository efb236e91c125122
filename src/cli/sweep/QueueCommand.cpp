// skzctl queue NAME: a sweep queue shared through a PostgreSQL history: its list loaded or
// updated from a stations file, its round shown, its rounds with what they did not read,
// or a new round opened by hand.

#include "cli/common/DatabaseAccess.h"
#include "cli/common/ExitStatus.h"
#include "cli/sweep/QueueReport.h"
#include "cli/sweep/StationsFile.h"
#include "cli/sweep/SweepCommands.h"
#include "proto/text/EscapedText.h"

#include <QFile>
#include <QSysInfo>

namespace skz::cli {

// The name under which this machine claims stations and opens rounds. A machine that reports no
// host name becomes "collector", so two such machines share one name, and a station pinned to
// "collector" is open to both.
std::string DefaultCollector() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? std::string("collector") : host.toStdString();
}

namespace {

// The file is read, parsed and checked in full before the database is touched, so a file refused
// with EXIT_USAGE leaves the stored list as it was. EXIT_FAILED can also follow a stored list,
// when lines were skipped.
int LoadStations(QueueDb& db, const std::string& queue, const Invocation& invocation,
                 const Console& console) {
    const std::string path = invocation.Value("stations");
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        console.Error("cannot read " + Quoted(path) + ": " + file.errorString().toStdString());
        return EXIT_USAGE;
    }
    // Asked before readAll, so that an oversized file is refused without being taken into memory.
    if (static_cast<std::size_t>(file.size()) > MAX_STATIONS_FILE) {
        console.Error(Quoted(path) + " is too large to be a stations file");
        return EXIT_USAGE;
    }
    const QByteArray text = file.readAll();
    // The ports are each machine's own: a queue's station is pinned to a collector.
    const StationsList list = ParseStations(std::string_view(text.data(), text.size()), "-",
                                            invocation.Value("speed", DEFAULT_SPEED));
    if (!list.error.empty()) {
        console.Error(Quoted(path) + ": " + list.error);
        return EXIT_USAGE;
    }
    for (const auto& station : list.stations) {
        if (station.pinned) {
            console.Error(Quoted(path) + ":" + std::to_string(station.line) +
                          ": a queue takes no port (each machine has its own); pin the "
                          "station to a machine with the collector column");
            return EXIT_USAGE;
        }
    }
    // A skipped line does not stop the load. As Load replaces the whole list, a station whose line
    // was skipped drops out of the queue if it was there before.
    for (const auto& skipped : list.skipped) {
        console.Error(Quoted(path) + ":" + std::to_string(skipped.line) + ": " + skipped.why +
                      "; line skipped");
    }
    const QueueLoad load = db.Load(queue, list.stations);
    if (!load.error.empty()) {
        console.Error("the queue was not stored: " + load.error);
        return EXIT_FAILED;
    }
    console.out << "Queue " << Quoted(queue) << ": " << load.added + load.kept << " stations ("
                << load.added << " new, " << load.kept << " kept, " << load.removed
                << " removed); the next round calls them\n"
                << std::flush;
    // The list is stored either way; the failing status lets a scheduled job notice that some
    // lines were left out.
    return list.skipped.empty() ? EXIT_DONE : EXIT_FAILED;
}

} // namespace

// One action a run, the first that applies: --stations, then --new-round, then --rounds, and the
// queue's status when none is given. The name must be among the operands already, since front() on
// an empty list is undefined.
int RunQueue(const Invocation& invocation, const Console& console) {
    const std::string queue = invocation.operands.front();
    const store::LocationChoice history = DatabaseLocationOf(invocation);
    if (history.error.Failed()) {
        console.Error(OpenProblem(history.error));
        return EXIT_USAGE;
    }
    std::string why;
    const auto db = QueueDb::Open(history.location, why);
    if (!db) {
        console.Error(why);
        // A location of another kind is a wrong choice on the command line or in the settings; a
        // PostgreSQL one that does not open is a failure of the run.
        return history.location.kind == store::DatabaseLocation::Kind::PostgreSQL ? EXIT_FAILED
                                                                                  : EXIT_USAGE;
    }
    if (invocation.Has("stations")) {
        return LoadStations(*db, queue, invocation, console);
    }
    if (invocation.Has("new-round")) {
        const RoundChoice round = db->NewRound(queue, DefaultCollector());
        if (round.round == 0) {
            console.Error(round.why);
            return EXIT_FAILED;
        }
        console.out << "Round " << round.round << " of queue " << Quoted(queue) << " is open\n"
                    << std::flush;
        return EXIT_DONE;
    }
    const QueueText shown =
        invocation.Has("rounds") ? QueueRounds(*db, queue) : QueueStatus(*db, queue);
    // Printed before the error is looked at, so that text gathered before a failure still reaches
    // the reader.
    console.out << shown.text << std::flush;
    if (!shown.error.empty()) {
        console.Error(shown.error);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

} // namespace skz::cli
