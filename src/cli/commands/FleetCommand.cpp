// skzctl fleet: the fleet's record from the station history, each station's report analysis
// over one span judged against its profile, worst first.

#include "analysis/fleet/ProfileFile.h"
#include "cli/commands/Commands.h"
#include "cli/commands/FleetOutputs.h"
#include "cli/common/DatabaseAccess.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/OutputFile.h"
#include "cli/common/ProgressLine.h"
#include "cli/sweep/StationsFile.h"
#include "proto/archive/ArchiveYears.h"
#include "proto/text/CalendarDay.h"
#include "proto/text/EscapedText.h"
#include "station/fleet/FleetDocuments.h"
#include "station/fleet/FleetRecord.h"
#include "station/fleet/QueueList.h"
#include "store/Today.h"

#include <QDateTime>
#include <QFile>
#include <optional>
#include <variant>

namespace skz::cli {

namespace {

using analysis::fleet::FleetProfile;

// A profiles file larger than this is not a profiles file.
constexpr qint64 MAX_PROFILES_FILE = qint64{1024} * 1024;

// [from, to): the days given, the last one whole; by default the last full calendar year.
// With --from alone the span ends at today's start; with --to alone it starts on 1 January
// of its year.
std::variant<FleetRequest, std::string> SpanOf(const Invocation& invocation) {
    using namespace std::chrono;
    // Each option overrides the defaults in turn, so the order of the steps matters. With today
    // 2026-05-10 and neither option, the span is 2025-01-01 up to but not including 2026-01-01.
    FleetRequest request;
    const year_month_day today = store::Today();
    const auto first = DayOption(invocation, "from");
    const auto last = DayOption(invocation, "to");
    local_days from = local_days{(today.year() - years{1}) / January / 1};
    local_seconds to = local_days{today.year() / January / 1};
    // --from is taken before --to because it also moves the end to today's midnight, which leaves
    // today's own records out. A --to given as well then replaces that end.
    if (first) {
        from = local_days{*first};
        to = local_days{today};
    }
    if (last) {
        to = EndAfterLastDay(local_days{*last});
        // The start moves to 1 January only without --from. With --to 2025-06-30 alone the span
        // starts on 2025-01-01, not at the default start.
        if (!first) {
            from = local_days{last->year() / January / 1};
        }
    }
    request.from = analysis::TimeOf(from);
    request.to = analysis::TimeOf(to);
    // Equal ends count as empty too: --from with today's date and no --to gives today's midnight
    // at both ends and is refused.
    if (request.from >= request.to) {
        return std::string("the span is empty: --from is after --to or today");
    }
    return request;
}

// The built-in profiles, with those of --profiles added or changed.
std::variant<std::vector<FleetProfile>, std::string> ProfilesOf(const Invocation& invocation) {
    // The built-in list is held by reference and copied into the result, so the shared one stays
    // unchanged whatever the caller does with its copy.
    const auto& builtIn = analysis::fleet::BuiltInProfiles();
    if (!invocation.Has("profiles")) {
        return builtIn;
    }
    const std::string path = invocation.Value("profiles");
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return "cannot read " + Quoted(path) + ": " + file.errorString().toStdString();
    }
    // The size is checked before readAll, so a file named by mistake is refused without being
    // loaded into memory.
    if (file.size() > MAX_PROFILES_FILE) {
        return Quoted(path) + " is too large to be a profiles file";
    }
    const QByteArray text = file.readAll();
    // The view points into `text`, which must stay alive and unchanged while the parser runs. The
    // built-in profiles go in as the base that the file's entries extend or change.
    const auto parsed =
        analysis::fleet::ParseProfiles(std::string_view(text.data(), text.size()), builtIn);
    if (parsed.Failed()) {
        return Quoted(path) + ": " + parsed.ErrorText();
    }
    return parsed.profiles;
}

// The stations of --stations with their names and profiles.
std::variant<std::vector<FleetStation>, std::string> StationsOf(const Invocation& invocation,
                                                                const Console& console) {
    const std::string path = invocation.Value("stations");
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return "cannot read " + Quoted(path) + ": " + file.errorString().toStdString();
    }
    // The bound is unsigned and QFile's size is signed, hence the cast. As with the profiles, the
    // check comes before the file is read.
    if (static_cast<std::size_t>(file.size()) > MAX_STATIONS_FILE) {
        return Quoted(path) + " is too large to be a stations file";
    }
    const QByteArray text = file.readAll();
    // The record needs no modem: any port will do.
    const StationsList list =
        ParseStations(std::string_view(text.data(), text.size()), "-", DEFAULT_SPEED);
    // An error of the whole list ends the command, while a skipped line is reported with its
    // number and the remaining stations are still used.
    if (!list.error.empty()) {
        return Quoted(path) + ": " + list.error;
    }
    for (const auto& skipped : list.skipped) {
        console.Error(Quoted(path) + ":" + std::to_string(skipped.line) + ": " + skipped.why +
                      "; line skipped");
    }
    std::vector<FleetStation> stations;
    for (const auto& entry : list.stations) {
        // Phone, name and profile are carried over; the port and speed that ParseStations had to
        // be given are dropped here.
        stations.push_back({entry.phone, entry.name, entry.profile});
    }
    return stations;
}

// Gathers what can be settled without the database: the span, the profiles, the default profile
// and the stations of a file. The first part that fails returns its message, and RunFleet turns it
// into a usage error. A --queue is merely checked against --stations here, since its list lives in
// the history and is taken later by TakeQueueList.
std::variant<FleetRequest, std::string> RequestOf(const Invocation& invocation,
                                                  const Console& console) {
    auto span = SpanOf(invocation);
    if (const auto* error = std::get_if<std::string>(&span)) {
        return *error;
    }
    FleetRequest request = std::get<FleetRequest>(std::move(span));
    auto profiles = ProfilesOf(invocation);
    if (const auto* error = std::get_if<std::string>(&profiles)) {
        return *error;
    }
    request.profiles = std::get<std::vector<FleetProfile>>(std::move(profiles));
    request.profile = invocation.Value("profile", analysis::fleet::DEFAULT_PROFILE);
    if (invocation.Has("stations") && invocation.Has("queue")) {
        return std::string("give the stations by --stations or by --queue, not both");
    }
    // With neither --stations nor --queue, request.stations keeps the value it was constructed
    // with, and ReadFleetRecord receives it so.
    if (invocation.Has("stations")) {
        auto stations = StationsOf(invocation, console);
        if (const auto* error = std::get_if<std::string>(&stations)) {
            return *error;
        }
        request.stations = std::get<std::vector<FleetStation>>(std::move(stations));
    }
    // The clock is read once and kept in the request, so that everything working from the request
    // shares one moment.
    request.now = QDateTime::currentSecsSinceEpoch();
    return request;
}

// Why the request cannot be judged: a profile it names that its profiles lack; empty when
// every one is there.
std::string ProfileProblem(const FleetRequest& request) {
    // Run twice by RunFleet: before the database is opened, for the names known by then, and again
    // after a queue list has brought in stations with profiles of their own.
    const std::string unknown = UnknownProfile(request);
    if (unknown.empty()) {
        return unknown;
    }
    std::string known;
    for (const auto& profile : request.profiles) {
        // The comma goes before every name but the first: profiles a and b give "a, b", which
        // shows the user what may be chosen.
        known += (known.empty() ? "" : ", ") + profile.name;
    }
    return "no profile " + Quoted(unknown) + " (" + known + ")";
}

// The stations of --queue from the history's queue list; the exit status when they could not
// be taken.
std::optional<int> TakeQueueList(const Invocation& invocation, store::Database& db,
                                 FleetRequest& request, const Console& console) {
    const std::string queue = invocation.Value("queue");
    QueueList list = ReadQueueList(db, queue);
    // The read error is looked at first, because a failed read must not be reported as a missing
    // queue. The two also differ in exit status: a failed read is EXIT_FAILED, an unknown queue
    // EXIT_USAGE.
    if (list.error.Failed()) {
        console.Error(DatabaseReadProblem(list.error));
        return EXIT_FAILED;
    }
    // This tests whether a list exists, not whether it holds stations: a queue that is there but
    // empty passes.
    if (!list.stations) {
        console.Error("the history holds no queue " + Quoted(queue) +
                      "; load one with skzctl queue " + queue + " --stations FILE");
        return EXIT_USAGE;
    }
    request.stations = std::move(list.stations);
    return std::nullopt;
}

// The CSV files asked for; false after reporting the first that could not be written.
bool WriteFiles(const Invocation& invocation, const std::vector<analysis::fleet::FleetLine>& lines,
                const Console& console) {
    // Both texts are built before the first file is written, and the one not asked for stays an
    // empty string without being computed. When the second write fails, the first file is already
    // in place and stays there.
    for (const auto& [option, bytes] :
         {std::pair{"csv", invocation.Has("csv") ? FleetCsv(lines) : std::string()},
          std::pair{"outages-csv",
                    invocation.Has("outages-csv") ? FleetOutagesCsv(lines) : std::string()}}) {
        if (!invocation.Has(option)) {
            continue;
        }
        const std::string path = invocation.Value(option);
        if (const std::string why = WriteOutput(path, bytes, console); !why.empty()) {
            console.Error(why);
            return false;
        }
    }
    return true;
}

// The PDF and the HTML folder asked for; false after reporting the first that failed.
bool WriteDocuments(const Invocation& invocation, store::Database& db, const FleetRequest& request,
                    const std::vector<analysis::fleet::FleetLine>& lines, const Console& console) {
    for (const char* option : {"pdf", "html"}) {
        if (!invocation.Has(option)) {
            continue;
        }
        const QString path = QString::fromStdString(invocation.Value(option));
        // The option is a plain character pointer, so it is compared through a string_view; == on
        // the pointers would compare addresses rather than text.
        const FleetDocumentWrite written = std::string_view(option) == "pdf"
                                               ? WriteFleetPdf(db, request, lines, path)
                                               : WriteFleetHtml(db, request, lines, path);
        // A document can fail in two ways, reported apart: the history could not be read while it
        // was made, or its file could not be written. Either one ends the loop, so a failed PDF
        // means no HTML folder is attempted.
        if (written.error.Failed()) {
            console.Error(DatabaseReadProblem(written.error));
            return false;
        }
        if (!written.fileProblem.isEmpty()) {
            console.Error(written.fileProblem.toStdString());
            return false;
        }
    }
    return true;
}

} // namespace

// Checks the request, opens the history, reads the stations, then writes files and documents
// before printing the table. Faults in the request end with EXIT_USAGE before the database is
// touched, except those that depend on the queue list.
int RunFleet(const Invocation& invocation, const Console& console) {
    auto parsed = RequestOf(invocation, console);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        console.Error(*error);
        return EXIT_USAGE;
    }
    // A reference into `parsed`, not a copy: TakeQueueList fills in the stations of this same
    // request, which the read and the documents use afterwards.
    FleetRequest& request = std::get<FleetRequest>(parsed);
    if (std::string why = ProfileProblem(request); !why.empty()) {
        console.Error(why);
        return EXIT_USAGE;
    }
    const auto db = OpenDatabase(invocation, console);
    if (!db) {
        return EXIT_FAILED;
    }
    if (invocation.Has("queue")) {
        if (const auto status = TakeQueueList(invocation, *db, request, console)) {
            return *status;
        }
        if (std::string why = ProfileProblem(request); !why.empty()) {
            console.Error(why);
            return EXIT_USAGE;
        }
    }
    ProgressLine progress(console);
    FleetRecord record =
        ReadFleetRecord(*db, request, [&progress](std::size_t done, std::size_t total) {
            progress.Show("Stations read: " + std::to_string(done) + "/" + std::to_string(total));
        });
    // The progress text is cleared before any error or table is printed, so that they do not run
    // into it.
    progress.Clear();
    if (record.error.Failed()) {
        console.Error(DatabaseReadProblem(record.error));
        return EXIT_FAILED;
    }
    const bool onlyExceptions = invocation.Has("exceptions");
    std::vector<analysis::fleet::FleetLine> shown;
    for (auto& line : record.lines) {
        if (!onlyExceptions || line.InException()) {
            // Moving a line out empties the element but leaves it in record.lines. Its size
            // therefore still counts the stations further down, but its contents must not be read
            // after this loop.
            shown.push_back(std::move(line));
        }
    }
    // The files and documents hold the same lines as the table, so --exceptions narrows them too.
    // A failed CSV skips the documents, and any failure here leaves the table unprinted.
    if (!WriteFiles(invocation, shown, console) ||
        !WriteDocuments(invocation, *db, request, shown, console)) {
        return EXIT_FAILED;
    }
    // A CSV sent to standard output must be the sole text there for a program to read it, so the
    // table and its span line are then left out.
    const bool tableOnOutput = !IsStandardOutput(invocation.Value("csv")) &&
                               !IsStandardOutput(invocation.Value("outages-csv"));
    if (tableOnOutput) {
        // The second time is the exclusive end: the whole of 2025 is shown as 2025-01-01T00:00:00
        // .. 2026-01-01T00:00:00. With no lines to show, this line stands alone, without a table
        // heading.
        console.out << "span " << IsoDateTime(analysis::LocalTimeOf(request.from)) << " .. "
                    << IsoDateTime(analysis::LocalTimeOf(request.to)) << ", "
                    << (onlyExceptions ? shown.size() : record.lines.size()) << " stations"
                    << (onlyExceptions ? " in exception" : "") << "\n";
        if (!shown.empty()) {
            console.out << FleetTable(shown, console.decimalSeparator);
        }
    }
    // The status tells a script that stations are in exception, but just when --exceptions asked
    // for them; a plain run ends with EXIT_DONE even if some are.
    if (onlyExceptions && !shown.empty()) {
        return EXIT_EXCEPTIONS;
    }
    return EXIT_DONE;
}

} // namespace skz::cli
