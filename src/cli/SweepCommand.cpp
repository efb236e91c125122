// skzctl sweep: the live values of every station of a list, one CSV row a station.

#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/StationReads.h"
#include "cli/StationsFile.h"
#include "cli/StopSignals.h"
#include "proto/modbus/ModBusDef.h"
#include "proto/text/EscapedText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <map>

namespace skz::cli {

namespace {

// The local time with its offset from UTC: 2026-03-07T14:05:07+02:00.
std::string IsoTimestamp() {
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    // Taken from the size of the offset, since dividing a negative one would put a sign into both
    // parts. An offset of -12600 seconds gives 210 minutes and so "-03:30".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    // Room for any int the formatter could be handed, not only the real offsets (±14:00).
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() + zone;
}

// What one call gave: `values` is filled only for the outcome "ok", and `problem` only for the
// others.
struct StationRow {
    std::string outcome;
    std::string problem;
    Fields values;
};

StationRow CallStation(const StationEntry& station) {
    StationCall call;
    const CallResult dialled = call.Dial({station.port, station.speed, station.phone});
    if (dialled != CallResult::Connected) {
        // The early return leaves hanging up and closing to the destructor of `call`. A dial cut
        // short also ends here, but RunSweep drops that row because the stop signal is set.
        return {"no-connection", call.Problem(), {}};
    }
    LiveValues live;
    ReadOutcome outcome = ReadLive(live);
    std::int32_t stationNumber = 0;
    // The station number is read only after the live values arrived, and its outcome replaces
    // theirs. A failure of either read gives a row without values.
    if (outcome.result == ReadResult::Ok) {
        outcome = ReadRegisters(ModBusDef::NAME_SKZ_REG, std::span(&stationNumber, 1));
    }
    // Hangs up before the results are worked on, so the line is not held longer than the reads
    // need.
    call.End();
    switch (outcome.result) {
    case ReadResult::NoAnswer:
        return {"no-answer", Describe(outcome), {}};
    case ReadResult::Rejected:
        return {"rejected", Describe(outcome), {}};
    case ReadResult::Ok:
        break;
    }
    Fields values = LiveFields(live);
    values.insert(values.begin(), StationNumberField(stationNumber));
    return {"ok", {}, std::move(values)};
}

// The column names come from LiveFields with default values, so they follow the order CallStation
// uses. The station number goes in front in both places; moving it in one alone would shift the
// columns.
std::vector<std::string> HeaderCells() {
    std::vector<std::string> cells = {"timestamp", "name", "phone", "outcome"};
    Fields values = LiveFields({});
    values.insert(values.begin(), StationNumberField(0));
    for (const auto& field : values) {
        cells.push_back(field.key);
    }
    return cells;
}

// The rows' destination: the --out file, appended to, or standard output.
class RowSink {
public:
    // A constructor cannot return a failure, so it is left in Problem() for RunSweep to check.
    // Without --out the file is never opened, which is how Write knows to use standard output.
    RowSink(const Invocation& invocation, const Console& console) : console_(console) {
        if (!invocation.Has("out")) {
            Write(CsvLine(HeaderCells()));
            return;
        }
        file_.setFileName(QString::fromStdString(invocation.Value("out")));
        // Has to be asked before opening, because opening for append creates the file. An existing
        // but empty file counts as new and gets the header; one with content is only added to.
        const bool isNew = !file_.exists() || QFileInfo(file_).size() == 0;
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
            Fail();
            return;
        }
        if (isNew) {
            Write(CsvLine(HeaderCells()));
        }
    }

    // False once the output cannot be written.
    bool Write(const std::string& line) {
        // After the first failure nothing more is written, and its reason is kept.
        if (!problem_.empty()) {
            return false;
        }
        if (!file_.isOpen()) {
            console_.out << line << std::flush;
            return true;
        }
        const auto size = static_cast<qint64>(line.size());
        // Flushed row by row, so the stations already called stay in the file if the sweep ends
        // early.
        if (file_.write(line.data(), size) != size || !file_.flush()) {
            Fail();
            return false;
        }
        return true;
    }

    const std::string& Problem() const { return problem_; }

private:
    // Reads the file's current error text, so it has to run right after the operation that failed.
    void Fail() {
        problem_ = "cannot write " + Quoted(file_.fileName().toStdString()) + ": " +
                   file_.errorString().toStdString();
    }

    const Console& console_;
    QFile file_;
    std::string problem_;
};

} // namespace

int RunSweep(const Invocation& invocation, const Console& console) {
    const std::string path = invocation.Value("stations");
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        console.Error("cannot read " + Quoted(path) + ": " + file.errorString().toStdString());
        return EXIT_USAGE;
    }
    if (static_cast<std::size_t>(file.size()) > MAX_STATIONS_FILE) {
        console.Error(Quoted(path) + " is too large to be a stations file");
        return EXIT_USAGE;
    }
    const QByteArray text = file.readAll();
    const StationsList list =
        ParseStations(std::string_view(text.data(), text.size()), invocation.Value("port"),
                      invocation.Value("speed", DEFAULT_SPEED));
    if (!list.error.empty()) {
        console.Error(Quoted(path) + ": " + list.error);
        return EXIT_USAGE;
    }
    for (const auto& skipped : list.skipped) {
        console.Error(Quoted(path) + ":" + std::to_string(skipped.line) + ": " + skipped.why +
                      "; line skipped");
    }
    // Opened before the first call, so an output that cannot be written ends the sweep before any
    // station is dialled.
    RowSink rows(invocation, console);
    if (!rows.Problem().empty()) {
        console.Error(rows.Problem());
        return EXIT_FAILED;
    }

    // Counts the rows by outcome; the map's order makes the summary list them alphabetically.
    std::map<std::string, int> outcomes;
    std::size_t called = 0;
    for (const auto& station : list.stations) {
        if (StopSignal() != 0) {
            break;
        }
        // Taken before dialling, so a row carries the time its call began and not when the values
        // came.
        const std::string timestamp = IsoTimestamp();
        StationRow row = CallStation(station);
        if (StopSignal() != 0) {
            // A call cut short says nothing about the station.
            break;
        }
        ++called;
        ++outcomes[row.outcome];
        std::vector<std::string> cells = {timestamp, station.name, station.phone, row.outcome};
        for (const auto& field : row.values) {
            cells.push_back(field.value);
        }
        // A row without values has four cells; empty ones bring it to the header's width, so that
        // each row has the same number of columns.
        cells.resize(HeaderCells().size());
        console.err << Quoted(station.name) << " (" << Quoted(station.phone) << "): " << row.outcome
                    << (row.problem.empty() ? "" : ": " + row.problem) << "\n"
                    << std::flush;
        if (!rows.Write(CsvLine(cells))) {
            console.Error(rows.Problem());
            return EXIT_FAILED;
        }
    }

    console.err << "Sweep: " << called << " of " << list.stations.size() << " stations called";
    for (const auto& [outcome, count] : outcomes) {
        console.err << ", " << count << " " << outcome;
    }
    console.err << "; " << list.skipped.size() << " lines skipped\n" << std::flush;
    // Success needs each station called and "ok", and no line of the list skipped: nine good calls
    // out of ten fail the sweep. outcomes["ok"] adds a zero entry when there was none, so it comes
    // after the loop that prints the counts.
    const bool allOk = outcomes["ok"] == static_cast<int>(called) &&
                       called == list.stations.size() && list.skipped.empty();
    return AfterStop(allOk ? EXIT_DONE : EXIT_FAILED);
}

} // namespace skz::cli
