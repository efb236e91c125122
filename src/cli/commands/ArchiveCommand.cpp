// skzctl archive: the archive window's read, its file, a CSV, and the clear only after a
// complete read.

#include "cli/commands/ArchiveCsv.h"
#include "cli/commands/Commands.h"
#include "cli/common/ArchiveRun.h"
#include "cli/common/DatabaseAccess.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/OutputFile.h"
#include "cli/common/ProgressLine.h"
#include "cli/common/StopSignals.h"
#include "link/archive/ArchiveRead.h"
#include "link/archive/ArchiveSession.h"
#include "report/ArchiveFileBytes.h"
#include "station/archive/ArchivePeriod.h"
#include "station/archive/RecordedArchiveRead.h"
#include "station/archive/WholeArchiveRead.h"
#include "store/Today.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace skz::cli {

namespace {

std::string ProgressText(const ArchReadSummary& summary) {
    return "Records: " + std::to_string(summary.records) +
           "  rejected: " + std::to_string(summary.rejected) +
           "  waits without a record: " + std::to_string(summary.WaitArch) + "/" +
           std::to_string(NUMWAITACH + 1);
}

// The archive's lines as the read wrote them to standard output, for the CSV: the bytes the
// file would hold, within the bound of an archive file read from disk.
class WrittenArchive {
public:
    void Add(std::string_view line) {
        if (tooLarge_) {
            return;
        }
        if (text_.size() + line.size() + 2 > report::LARGEST_ARCHIVE_FILE) {
            tooLarge_ = true;
            text_.clear();
            return;
        }
        text_.append(line).append("\r\n");
    }

    FileText Text() const {
        FileText text;
        if (tooLarge_) {
            text.error = "the archive written to standard output is too large for a CSV";
        } else {
            text.bytes = QByteArray::fromStdString(text_);
        }
        return text;
    }

private:
    std::string text_;
    bool tooLarge_ = false;
};

// Writes the CSV of the archive `archiveName` holds; empty on success, else why not.
std::string WriteCsv(const FileText& archive, const std::string& archiveName,
                     const std::string& csvPath, const Console& console) {
    if (!archive.error.empty()) {
        return archive.error;
    }
    const QByteArray& text = archive.bytes;
    const ArchiveCsv csv = ArchiveFileToCsv(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), store::Today());
    if (csv.skipped > 0) {
        console.Error(std::to_string(csv.skipped) + " lines of " + OutputName(archiveName) +
                      " are not records (a date no calendar has?) and are not in the CSV");
    }
    return WriteOutput(csvPath, csv.text, console);
}

// The read kept in the station history unless --no-store; none with --no-store. A read to
// standard output keeps no file.
std::unique_ptr<RecordedArchiveRead> RecordingOfRead(const Invocation& invocation,
                                                     const std::string& outPath) {
    if (invocation.Has("no-store")) {
        return nullptr;
    }
    return std::make_unique<RecordedArchiveRead>(
        DatabaseLocationOf(invocation), QString::fromStdString(invocation.Value("phone")),
        QStringLiteral("skzctl archive"), IsStandardOutput(outPath) ? std::string() : outPath,
        std::nullopt);
}

// The read into the file, or into standard output for "-".
std::unique_ptr<ArchiveSession> ArchiveSessionFor(StationCall& call, const std::string& outPath,
                                                  const Console& console,
                                                  ArchiveSession::RecordHandler keep) {
    if (IsStandardOutput(outPath)) {
        return std::make_unique<ArchiveSession>(call.Session(), console.out, outPath,
                                                console.decimalSeparator, std::move(keep),
                                                WaitUntilStop(StopSignalled));
    }
    return std::make_unique<ArchiveSession>(call.Session(), outPath, console.decimalSeparator,
                                            std::move(keep), WaitUntilStop(StopSignalled));
}

// The history keeps the step of the records with them, as the window's read does. Asked
// once the station has ended its archive, when the line is quiet (nothing else is sent when
// the file cannot be written); one attempt: nobody is there to be asked, and the archive has
// come without it.
void NotePeriodOfRead(StationSession& line, RecordedArchiveRead& history, const Console& console) {
    if (const auto period = ReadArchivePeriod(line, [] { return false; })) {
        history.NotePeriod(*period);
        return;
    }
    console.err << "The archiving period was not read; the history takes the step between the "
                   "records.\n"
                << std::flush;
}

// Says what the history took in.
RecordedReadEnd ReportRecording(RecordedArchiveRead& history, const ArchReadSummary& summary,
                                const Console& console) {
    const RecordedReadEnd end = history.Finish(summary);
    if (!end.kept) {
        console.Error("the history was not kept: " + StoreProblem(end.problem));
        return end;
    }
    const store::ReadCounts& counts = end.counts;
    const std::int32_t notStored = end.notStored;
    console.err << "History: " << counts.newRecords << " new records, " << counts.known
                << " already known";
    if (notStored > 0) {
        console.err << ", " << notStored
                    << " not stored (a date no calendar has, a time repeated, or a date after "
                       "tomorrow)";
    }
    console.err << "\n" << std::flush;
    if (counts.futureDated > 0) {
        console.Error(std::to_string(counts.futureDated) +
                      " records would be dated after tomorrow (the station's clock?) and were "
                      "not stored");
    }
    return end;
}

// Why the archive must not be cleared after this read; empty when it may be. `history` is
// none with --no-store.
std::string ClearRefusal(const ArchReadSummary& summary, bool csvWritten,
                         const RecordedReadEnd* history) {
    const ClearDecision decision = DecideArchiveClear(summary, StopSignal() != 0, history);
    if (!decision.MayClear()) {
        return ClearRefusalText(decision);
    }
    if (!csvWritten) {
        return "the CSV could not be written";
    }
    return {};
}

} // namespace

int RunArchive(const Invocation& invocation, const Console& console) {
    const std::string outPath = invocation.Value("out", ARCH_FILE_NAME);
    // Opened before the call, so that the database's own waits never fall into the read.
    const auto history = RecordingOfRead(invocation, outPath);
    StationCall call(LineChoiceOf(invocation, console));
    const CallResult dialled = call.Dial(TargetOf(invocation));
    if (dialled != CallResult::Connected) {
        return DialFailed(call, dialled, console);
    }
    ProgressLine progress(console);
    // Standard output cannot be read back for the CSV: its lines are kept as they go out.
    WrittenArchive written;
    ArchiveSession::RecordHandler collect;
    if (IsStandardOutput(outPath) && invocation.Has("csv")) {
        collect = [&written](const ArchRecordLines& record) { written.Add(record.fileLine); };
    }
    const auto reading = ArchiveSessionFor(
        call, outPath, console, history ? history->Keeping(std::move(collect)) : collect);
    ArchiveSession& session = *reading;
    const auto silenceEnd = SilenceEndOf(invocation, {});
    if (silenceEnd) {
        session.EndAfterSilence(*silenceEnd);
    }
    ReadWholeArchive(session, StopSignalled,
                     [&](const ArchReadSummary& summary) { progress.Show(ProgressText(summary)); });
    progress.Clear();
    const ArchReadSummary& summary = session.Summary();
    if (history && summary.end == ArchReadEnd::ArchiveEnded) {
        NotePeriodOfRead(call.Session(), *history, console);
    }
    int status = EXIT_DONE;
    if (summary.end == ArchReadEnd::FileFailed) {
        // No "records written" line: the file is not the archive.
        std::string text = "cannot write " + OutputName(summary.fileProblem.file) + ": " +
                           summary.fileProblem.reason;
        if (summary.records > 0) {
            text += "; it holds only the first " + std::to_string(summary.records) + " records";
        }
        console.Error(text);
        status = EXIT_FAILED;
    } else {
        console.err << summary.records << " records written to " << OutputName(outPath);
        if (summary.end == ArchReadEnd::SilenceEnded) {
            console.err << "; the read ended at a silence of "
                        << std::chrono::duration_cast<std::chrono::seconds>(*silenceEnd).count()
                        << " s (what the station still held comes with the next read)";
        }
        if (summary.rejected > 0) {
            console.err << "; " << summary.rejected << " records rejected (wrong length or LRC)";
            status = EXIT_FAILED;
        }
        console.err << "\n" << std::flush;
    }
    std::optional<RecordedReadEnd> stored;
    if (history) {
        stored = ReportRecording(*history, summary, console);
        if (!stored->kept) {
            status = EXIT_FAILED;
        }
    }

    bool csvWritten = true;
    if (invocation.Has("csv") && summary.end != ArchReadEnd::FileFailed) {
        const FileText archive =
            IsStandardOutput(outPath) ? written.Text() : ReadArchiveFile(outPath);
        if (const auto problem = WriteCsv(archive, outPath, invocation.Value("csv"), console);
            !problem.empty()) {
            console.Error(problem);
            csvWritten = false;
            status = EXIT_FAILED;
        }
    }
    if (invocation.Has("clear")) {
        if (const auto refusal = ClearRefusal(summary, csvWritten, stored ? &*stored : nullptr);
            !refusal.empty()) {
            console.Error("the archive is not cleared: " + refusal);
            status = EXIT_FAILED;
        } else if (ClearArchive(call.Session())) {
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
