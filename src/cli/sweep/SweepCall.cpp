/*
 * Makes one call to a station and gathers what came of it in a report. After dialling,
 * RunSweepCall reads the live values, sets the clock if asked and then reads the archive if asked,
 * with each step depending on the one before. The helpers share the open session and write their
 * failure straight into the report, whose outcome starts as OK. The line is ended before the stop
 * signal is tested, so a stop has the last word on the outcome.
 */
#include "cli/sweep/SweepCall.h"

#include "cli/common/ArchiveRun.h"
#include "cli/common/StationCall.h"
#include "cli/common/StationReads.h"
#include "cli/common/StopSignals.h"
#include "link/archive/ArchiveRead.h"
#include "proto/archive/ArchiveCommands.h"
#include "proto/modbus/ModBusDef.h"
#include "station/settings/SettingsWrites.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace skz::cli {

namespace {

// Ok leaves the switch instead of returning inside it, so the function has a value to return on
// each path.
std::string_view OutcomeOf(ReadResult result) {
    switch (result) {
    case ReadResult::NoAnswer:
        return OUTCOME_NO_ANSWER;
    case ReadResult::Rejected:
        return OUTCOME_REJECTED;
    case ReadResult::Ok:
        break;
    }
    return OUTCOME_OK;
}

// The live values and the station number into the report; false when a read failed.
bool ReadValues(StationSession& line, SweepCallReport& report) {
    LiveValues live;
    ReadOutcome outcome = ReadLive(line, live);
    std::int32_t stationNumber = 0;
    // outcome is reused, so the check below sees the first read that failed, and the second read
    // is not tried after a failure.
    if (outcome.result == ReadResult::Ok) {
        outcome = ReadRegisters(line, ModBusDef::NAME_SKZ_REG, std::span(&stationNumber, 1));
    }
    if (outcome.result != ReadResult::Ok) {
        report.outcome = OutcomeOf(outcome.result);
        report.problem = Describe(outcome);
        return false;
    }
    // The station number goes first and the live fields follow in their own order. Nothing is
    // added until both reads have succeeded, so a failed call leaves no partial row.
    report.values.push_back(StationNumberField(stationNumber).value);
    for (const auto& field : LiveFields(live)) {
        report.values.push_back(field.value);
    }
    return true;
}

// Writes this computer's local time. A failure returns false, which keeps the archive from being
// read in this call.
bool SetClock(StationSession& line, SweepCallReport& report) {
    const ClockWrite clock = WriteClock(line, QDateTime::currentDateTime(), ClockPart::TimeAndDate);
    if (clock.outcome.result != 1) {
        report.outcome = OutcomeOf(clock.outcome.firstFailure.result);
        report.problem = Describe(clock.outcome.firstFailure);
        report.clock = "failed";
        return false;
    }
    report.clock = "set";
    return true;
}

// Reads the whole archive into a file while onRecord receives the records, then clears the
// station's archive if that was asked for and permitted.
void ReadArchive(StationSession& line, const SweepCallOptions& options, const std::string& phone,
                 const ArchiveSession::RecordHandler& onRecord, const ClearPermission& mayClear,
                 SweepCallReport& report) {
    // Without --archive-dir the file is only the read's scratch.
    std::optional<QTemporaryDir> scratch;
    QString folder = QString::fromStdString(options.archiveDir);
    // scratch is declared outside this block because the folder is deleted with it; it has to last
    // until the read is over.
    if (folder.isEmpty()) {
        scratch.emplace();
        folder = scratch->path();
    }
    const std::string path =
        QDir(folder).filePath(QString::fromStdString(ArchiveFileName(phone))).toStdString();
    ArchiveSession session(line, path, options.decimalSeparator, onRecord, DriveWaitUntilStop);
    // Silence may end the read early just when no clear is to follow.
    if (options.endAfterSilence && !options.clear) {
        session.EndAfterSilence(*options.endAfterSilence);
    }
    ReadWholeArchive(session);
    const ArchReadSummary& summary = session.Summary();
    report.readEnd = ReadEndName(summary.end);
    report.records = summary.records;
    report.rejected = summary.rejected;
    // A file that cannot be written changes the call's outcome; other ends of the read show in
    // readEnd and leave the outcome alone.
    if (summary.end == ArchReadEnd::FileFailed) {
        report.outcome = OUTCOME_FILE_FAILED;
        report.problem =
            "cannot write \"" + summary.fileProblem.file + "\": " + summary.fileProblem.reason;
    }
    if (!options.clear) {
        return;
    }
    // The clear cannot be undone, so the order matters: first the read itself must give no reason
    // against it, then mayClear must agree, and only then is the command sent. Each refusal leaves
    // its reason in the report.
    if (auto refusal = ArchiveClearRefusal(summary); !refusal.empty()) {
        report.clear = "not cleared: " + refusal;
    } else if (!mayClear(summary)) {
        report.clear = StopSignal() != 0 ? "not cleared: skzctl was asked to stop"
                                         : "not cleared: not every record was stored";
    } else if (HistoryMsg(line, CLR_ARCH) == 1) {
        report.clear = "cleared";
    } else {
        report.clear = "not cleared: the station did not confirm the clear";
    }
}

} // namespace

// Other bytes become underscores, including slashes, dots and blanks, so the name cannot lead out
// of its folder: "+1 555/01" gives "+1_555_01.txt". A letter of several UTF-8 bytes gives several
// underscores.
std::string ArchiveFileName(std::string_view phone) {
    std::string name;
    for (const char c : phone) {
        const bool kept = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z') || c == '+' || c == '*' || c == '#' || c == '-';
        name += kept ? c : '_';
    }
    return name + ".txt";
}

SweepCallReport RunSweepCall(const SweepCallOptions& options, const std::string& phone,
                             const std::string& speed,
                             const ArchiveSession::RecordHandler& onRecord,
                             const ClearPermission& mayClear) {
    QElapsedTimer timer;
    timer.start();
    SweepCallReport report;
    report.outcome = OUTCOME_OK;
    StationCall call(options.line);
    switch (call.Dial({options.port, speed, phone})) {
    case CallResult::Connected:
        // The chain stops at the first failure. Without syncClock the clock step counts as passed,
        // and the archive is read last.
        if (ReadValues(call.Session(), report) &&
            (!options.syncClock || SetClock(call.Session(), report)) && options.archive) {
            ReadArchive(call.Session(), options, phone, onRecord, mayClear, report);
        }
        break;
    case CallResult::PortFailed:
        report.outcome = OUTCOME_PORT_FAILED;
        report.problem = call.Problem();
        break;
    case CallResult::NotConnected:
        report.outcome = OUTCOME_NO_CONNECTION;
        report.problem = call.Problem();
        break;
    // The outcome is still OK here; the test of the stop signal below replaces it.
    case CallResult::Stopped:
        break;
    }
    call.End();
    // A stop overrides even a call whose reads had all succeeded, though the values already
    // gathered stay in the report. A port that failed keeps its own outcome.
    if (StopSignal() != 0 && report.outcome != OUTCOME_PORT_FAILED) {
        report.outcome = OUTCOME_STOPPED;
        report.problem = "skzctl was asked to stop";
    }
    // Taken after the line has been ended, so the duration covers dialling, reading and hanging
    // up.
    report.durationMs = timer.elapsed();
    return report;
}

} // namespace skz::cli
