// skzctl import and skzctl history: archive files into the station history, and the
// history out again.

#include "cli/commands/Commands.h"
#include "cli/common/DatabaseAccess.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/OutputFile.h"
#include "cli/common/OutputForms.h"
#include "proto/archive/ArchiveCsv.h"
#include "proto/archive/ArchiveLineText.h"
#include "proto/archive/ArchiveYears.h"
#include "proto/text/EscapedText.h"
#include "report/ArchiveFileInput.h"
#include "store/DatabaseQueries.h"
#include "store/ImportArchive.h"

#include <QDateTime>
#include <QFileInfo>

namespace skz::cli {

namespace {

using namespace std::chrono;

// A station without records has no first or last time; the empty string leaves its column blank
// instead of inventing a date.
std::string TimeText(const std::optional<local_seconds>& time) {
    return time ? IsoDateTime(*time) : std::string();
}

// The moment is stored as UTC seconds and shown at the PC's present UTC offset, which Qt::ISODate
// writes after the time. At an offset of three hours, second 0 reads 1970-01-01T03:00:00+03:00. A
// station that was never read gives an empty text.
std::string ReadTimeText(const std::optional<qint64>& secondsUtc) {
    return secondsUtc ? QDateTime::fromSecsSinceEpoch(*secondsUtc)
                            .toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                            .toString(Qt::ISODate)
                            .toStdString()
                      : std::string();
}

// The station asked (--phone), which the history does not hold.
store::StoreError UnknownStation(const Invocation& invocation) {
    return store::UnknownStationError(QString::fromStdString(invocation.Value("phone")));
}

// Lists every station, or just the one given with --phone. Rows go to stdout and problems to the
// console's error channel, so a script can parse the output.
int ListHistory(const Invocation& invocation, const Console& console, store::Database& db) {
    const store::StationList list = store::ListStations(db);
    if (list.error.Failed()) {
        console.Error(DatabaseReadProblem(list.error));
        return EXIT_FAILED;
    }
    std::vector<Fields> rows;
    for (const auto& station : list.stations) {
        // The whole list is read and filtered here; the phone must match the stored text exactly,
        // character for character.
        if (invocation.Has("phone") && station.phone.toStdString() != invocation.Value("phone")) {
            continue;
        }
        rows.push_back({Text("phone", "Phone", station.phone.toStdString()),
                        Text("name", "Name", station.name.toStdString()),
                        Number("records", "Records", std::to_string(station.records)),
                        Text("first_record", "First record", TimeText(station.firstRecord)),
                        Text("last_record", "Last record", TimeText(station.lastRecord)),
                        Text("last_read", "Last read", ReadTimeText(station.lastRead))});
    }
    // An empty list is a failure only when one station was asked for. Without --phone, an empty
    // history still renders as a list of no rows and ends with EXIT_DONE.
    if (rows.empty() && invocation.Has("phone")) {
        console.Error(StoreProblem(UnknownStation(invocation)));
        return EXIT_FAILED;
    }
    console.out << Render(FormatNamed(invocation.Value("format")), rows, true,
                          console.decimalSeparator)
                << std::flush;
    return EXIT_DONE;
}

int ExportHistory(const Invocation& invocation, const Console& console, store::Database& db) {
    // A day option that was not given stays nullopt, which is how ReadStationRecords is told that
    // the period has no bound on that side.
    const auto day = [&invocation](std::string_view name) -> std::optional<local_days> {
        const auto given = DayOption(invocation, name);
        return given ? std::optional(local_days{*given}) : std::nullopt;
    };
    const store::StationRecords stored = store::ReadStationRecords(
        db, QString::fromStdString(invocation.Value("phone")), day("from"), day("to"));
    if (stored.error.Failed()) {
        console.Error(DatabaseReadProblem(stored.error));
        return EXIT_FAILED;
    }
    // Checked apart from the read error: a station that is known but has no records in the period
    // passes, and its export reports 0 records.
    if (!stored.stationKnown) {
        console.Error(StoreProblem(UnknownStation(invocation)));
        return EXIT_FAILED;
    }
    std::string text;
    std::string path;
    // When both outputs are present in the invocation, --csv is the one taken.
    if (invocation.Has("csv")) {
        path = invocation.Value("csv");
        text = ArchiveCsvText(stored.records);
    } else {
        path = invocation.Value("textres");
        for (const DatedRecord& record : stored.records) {
            // Each line ends in CR LF whatever the platform, and numbers use the console's decimal
            // separator, so the text depends on the PC's locale.
            text += ArchiveFileLine(record.record, console.decimalSeparator) + "\r\n";
        }
    }
    if (const auto problem = WriteOutput(path, text, console); !problem.empty()) {
        console.Error(problem);
        return EXIT_FAILED;
    }
    // The count goes to stderr so that it cannot mix with data on stdout.
    console.err << stored.records.size() << " records written to " << OutputName(path) << "\n"
                << std::flush;
    return EXIT_DONE;
}

} // namespace

// Reads the file before opening the database, so an unreadable file ends the command with the
// history untouched. The command needs at least one operand, since front() of an empty list is
// undefined.
int RunImport(const Invocation& invocation, const Console& console) {
    const std::string& path = invocation.operands.front();
    const FileText file = ReadArchiveFile(path);
    if (!file.error.empty()) {
        console.Error(file.error);
        return EXIT_FAILED;
    }
    const report::ArchiveReadTime readTime = report::ArchiveFileReadTime(
        QString::fromStdString(path), DayOption(invocation, "read-date"));
    const auto db = OpenDatabase(invocation, console);
    // Returns without a message because OpenDatabase has already reported why it failed.
    if (!db) {
        return EXIT_FAILED;
    }
    // The path is made absolute so that the note of where the read came from does not depend on
    // the directory the command was started in.
    const store::ReadInfo read{
        QString::fromStdString(invocation.Value("phone")), QStringLiteral("skzctl import"),
        QFileInfo(QString::fromStdString(path)).absoluteFilePath(), readTime.day};
    // The view borrows the bytes of `file`, which must therefore outlive this call. The explicit
    // size keeps the text whole even if it holds a zero byte.
    const store::ImportResult result = store::ImportArchiveText(
        *db, read, readTime.secondsUtc,
        std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())));
    if (result.error.Failed()) {
        console.Error("the history was not kept: " + StoreProblem(result.error));
        return EXIT_FAILED;
    }
    // Importing the same content again counts as success: the earlier read is named, no new one is
    // added, and repeated imports in a script do not fail.
    if (result.already) {
        console.err << "already imported: the history of station " << invocation.Value("phone")
                    << " holds the content of " << Quoted(path) << " as its read of "
                    << ReadTimeText(result.already->readAt) << " from "
                    << Quoted(result.already->file.toStdString()) << "; no read added\n"
                    << std::flush;
        return EXIT_DONE;
    }
    console.err << result.counts.received << " records in \"" << path
                << "\": " << result.counts.newRecords << " new, " << result.counts.known
                << " already in the history";
    if (result.notRecords > 0) {
        console.err << "; " << result.notRecords << " lines are not records";
    }
    // The rejected count includes the lines that are not records, so these are taken off to leave
    // the repeated times: 5 rejected with 2 not records gives 3 repeated.
    if (const int repeated = result.counts.rejected - result.notRecords; repeated > 0) {
        console.err << "; " << repeated << " records repeat a time of the file and are not stored";
    }
    console.err << "\n" << std::flush;
    return EXIT_DONE;
}

// Naming comes first, so a list printed by the same command already shows the new name, and a name
// that could not be stored stops the command before any output.
int RunHistory(const Invocation& invocation, const Console& console) {
    const auto db = OpenDatabase(invocation, console);
    if (!db) {
        return EXIT_FAILED;
    }
    if (invocation.Has("name")) {
        const store::StoreError problem =
            store::NameStation(*db, QString::fromStdString(invocation.Value("phone")),
                               QString::fromStdString(invocation.Value("name")));
        if (problem.Failed()) {
            console.Error(StoreProblem(problem));
            return EXIT_FAILED;
        }
    }
    // An export replaces the list; the two are not printed together.
    if (invocation.Has("csv") || invocation.Has("textres")) {
        return ExportHistory(invocation, console, *db);
    }
    return ListHistory(invocation, console, *db);
}

} // namespace skz::cli
