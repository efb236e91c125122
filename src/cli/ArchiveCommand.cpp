// skzctl archive: the archive window's read, its file, a CSV, and the clear only after a
// complete read.

#include "cli/ArchiveCsv.h"
#include "cli/ArchiveRun.h"
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/StopSignals.h"
#include "link/archive/ArchiveRead.h"
#include "link/archive/ArchiveSession.h"
#include "proto/archive/ArchiveCommands.h"

#include <QDate>
#include <QFile>

namespace skz::cli {

namespace {

// WriteCsv holds the whole archive file in memory, and this limit bounds that.
constexpr std::size_t MAX_ARCHIVE_FILE = 256 * 1024 * 1024;

// A single line of counts on the error stream, redrawn in place during the read and shown only on
// a terminal, so redirected output stays free of it. It keeps a reference to the console, which
// has to outlive it.
class ProgressLine {
public:
    explicit ProgressLine(const Console& console) : console_(console) {}
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(const ArchReadSummary& summary) {
        if (!console_.errIsTerminal) {
            return;
        }
        // The carriage return goes back to the start of the line without clearing it; the blanks
        // at the end cover up to two characters left by a longer line.
        console_.err << "\rRecords: " << summary.records << "  rejected: " << summary.rejected
                     << "  waits without a record: " << summary.WaitArch << "/" << NUMWAITACH + 1
                     << "  " << std::flush;
        shown_ = true;
    }

    // Ends the line and leaves the last counts on the screen. Resetting shown_ keeps the
    // destructor from adding a second line break.
    void Clear() {
        if (shown_) {
            console_.err << "\n" << std::flush;
            shown_ = false;
        }
    }

private:
    const Console& console_;
    bool shown_ = false;
};

std::chrono::year_month_day Today() {
    const QDate today = QDate::currentDate();
    return std::chrono::year{today.year()} / today.month() / today.day();
}

// Writes the CSV of the archive file; empty on success, else why not.
std::string WriteCsv(const std::string& archivePath, const std::string& csvPath,
                     const Console& console) {
    QFile archive(QString::fromStdString(archivePath));
    if (!archive.open(QIODevice::ReadOnly)) {
        return "cannot read \"" + archivePath + "\": " + archive.errorString().toStdString();
    }
    // Checked before readAll, so a file over the limit is never loaded.
    if (static_cast<std::size_t>(archive.size()) > MAX_ARCHIVE_FILE) {
        return "\"" + archivePath + "\" is too large to be an archive file";
    }
    const QByteArray text = archive.readAll();
    const ArchiveCsv csv = ArchiveFileToCsv(std::string_view(text.data(), text.size()), Today());
    // Skipped lines are reported but are no failure: the CSV is still written from the others.
    if (csv.skipped > 0) {
        console.Error(std::to_string(csv.skipped) + " lines of \"" + archivePath +
                      "\" are not records (a date no calendar has?) and are not in the CSV");
    }
    QFile file(QString::fromStdString(csvPath));
    const auto size = static_cast<qint64>(csv.text.size());
    // The flush makes Qt hand over its buffer now, so a write that fails late, as on a full disk,
    // is still noticed here. Truncate empties an earlier CSV as soon as the file opens.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(csv.text.data(), size) != size || !file.flush()) {
        return "cannot write \"" + csvPath + "\": " + file.errorString().toStdString();
    }
    return {};
}

// Why the archive must not be cleared after this read; empty when it may be.
std::string ClearRefusal(const ArchReadSummary& summary, bool csvWritten) {
    // The state of the read is judged first, so its reason is the one given when the CSV failed
    // too.
    if (auto refusal = ArchiveClearRefusal(summary); !refusal.empty()) {
        return refusal;
    }
    if (!csvWritten) {
        return "the CSV could not be written";
    }
    return {};
}

} // namespace

int RunArchive(const Invocation& invocation, const Console& console) {
    const std::string outPath = invocation.Value("out", ARCH_FILE_NAME);
    StationCall call;
    const CallResult dialled = call.Dial(TargetOf(invocation));
    if (dialled != CallResult::Connected) {
        return DialFailed(call, dialled, console);
    }
    ProgressLine progress(console);
    // The session gets DriveWaitUntilStop as its wait, so a stop signal can also cancel the wait
    // for a record and not just take effect between steps.
    ArchiveSession session(outPath, console.decimalSeparator, {}, DriveWaitUntilStop);
    ReadWholeArchive(session,
                     [&progress](const ArchReadSummary& summary) { progress.Show(summary); });
    // Ends the progress line first, or the messages below would continue on it.
    progress.Clear();
    const ArchReadSummary& summary = session.Summary();
    int status = EXIT_DONE;
    if (summary.end == ArchReadEnd::FileFailed) {
        console.Error("cannot write \"" + summary.fileProblem.file +
                      "\": " + summary.fileProblem.reason);
        status = EXIT_FAILED;
    }
    console.err << summary.records << " records written to \"" << outPath << "\"";
    // Rejected records fail the command even though the good ones are in the file.
    if (summary.rejected > 0) {
        console.err << "; " << summary.rejected << " records rejected (wrong length or LRC)";
        status = EXIT_FAILED;
    }
    console.err << "\n" << std::flush;

    // Starts true so that a run without a CSV can still clear. It also stays true when the archive
    // file failed, but ArchiveClearRefusal refuses the clear in that case.
    bool csvWritten = true;
    if (invocation.Has("csv") && summary.end != ArchReadEnd::FileFailed) {
        if (const auto problem = WriteCsv(outPath, invocation.Value("csv"), console);
            !problem.empty()) {
            console.Error(problem);
            csvWritten = false;
            status = EXIT_FAILED;
        }
    }
    // Comes after both files are done, because a cleared station can no longer supply the records
    // again. The call is still up for this command, which is why End follows it.
    if (invocation.Has("clear")) {
        if (const auto refusal = ClearRefusal(summary, csvWritten); !refusal.empty()) {
            console.Error("the archive is not cleared: " + refusal);
            status = EXIT_FAILED;
        } else if (HistoryMsg(CLR_ARCH) == 1) {
            console.err << "The station's archive is cleared.\n" << std::flush;
        } else {
            console.Error("the station did not confirm the clear of its archive");
            status = EXIT_FAILED;
        }
    }
    call.End();
    return AfterStop(status);
}

} // namespace skz::cli
