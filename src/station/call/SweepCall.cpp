/*
 * Makes one call from dial to hang-up on a single StationCall and gathers what happened in one
 * SweepCallResult. RunSweepCall dials, then goes through values, clock and archive in that order.
 * The values and clock steps return false to end the chain, and each step writes into the same
 * result by reference. The outcome is settled only after the hang-up, because a stop asked during
 * the call replaces what the steps had set.
 */
#include "station/call/SweepCall.h"

#include "proto/modbus/ModBusDef.h"
#include "station/archive/WholeArchiveRead.h"
#include "station/settings/SettingsWrites.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace skz {

namespace {

SweepOutcome OutcomeOf(ReadResult result) {
    switch (result) {
    case ReadResult::NoAnswer:
        return SweepOutcome::NoAnswer;
    case ReadResult::Rejected:
        return SweepOutcome::Rejected;
    case ReadResult::Ok:
        break;
    }
    return SweepOutcome::Ok;
}

// Takes a failed exchange only: OutcomeOf turns an Ok read into SweepOutcome::Ok, which would
// leave a failed step looking like a success.
void Failed(SweepCallResult& result, const ReadOutcome& outcome) {
    result.outcome = OutcomeOf(outcome.result);
    result.failedRead = outcome;
}

// The live values and the station number; false when a read failed.
bool ReadValues(StationSession& line, SweepCallResult& result) {
    LiveValues live;
    ReadOutcome outcome = ReadLive(line, live);
    // The station number is asked for only after the live values came, so `outcome` holds
    // whichever exchange failed first.
    if (outcome.result == ReadResult::Ok) {
        outcome = ReadRegisters(line, ModBusDef::NAME_SKZ_REG, std::span(&result.stationNumber, 1));
    }
    if (outcome.result != ReadResult::Ok) {
        Failed(result, outcome);
        return false;
    }
    // Set only when both reads succeeded: a failed station number leaves `live` empty even though
    // the values had arrived.
    result.live = live;
    return true;
}

bool SetClock(StationSession& line, SweepCallResult& result) {
    const ClockWrite clock = WriteClock(line, QDateTime::currentDateTime(), ClockPart::TimeAndDate);
    if (clock.outcome.result != 1) {
        Failed(result, clock.outcome.firstFailure);
        result.clock = ClockDone::Failed;
        return false;
    }
    result.clock = ClockDone::Set;
    return true;
}

void ReadArchive(StationCall& call, const SweepCallOptions& options, const std::string& phone,
                 const ArchiveSession::RecordHandler& onRecord, const ClearPermission& mayClear,
                 SweepCallResult& result) {
    // Without an archive folder the file is only the read's scratch.
    std::optional<QTemporaryDir> scratch;
    QString folder = QString::fromStdString(options.archiveDir);
    if (folder.isEmpty()) {
        // Declared before the session, so destroyed after it: the folder is removed only once the
        // session that writes into it is gone.
        scratch.emplace();
        folder = scratch->path();
    }
    const std::string path =
        QDir(folder).filePath(QString::fromStdString(ArchiveFileName(phone))).toStdString();
    const StopAsked stopAsked = [&call] { return call.StopAsked(); };
    ArchiveSession session(call.Session(), path, options.decimalSeparator, onRecord,
                           WaitUntilStop(stopAsked));
    // With a clear to follow, silence may not end the read: it has to run to the station's own
    // end, which the clear depends on.
    if (options.endAfterSilence && !options.clear) {
        session.EndAfterSilence(*options.endAfterSilence);
    }
    ReadWholeArchive(session, stopAsked);
    const ArchReadSummary& summary = session.Summary();
    result.archive = summary;
    // Of the ways a read can end, only a file failure changes the outcome here; the others are
    // left for the caller to see in `result.archive`.
    if (summary.end == ArchReadEnd::FileFailed) {
        result.outcome = SweepOutcome::FileFailed;
    }
    if (!options.clear) {
        return;
    }
    // The sweep keeps the history in its own process: it is asked.
    ClearDecision decision = DecideArchiveClear(summary, call.StopAsked(), nullptr);
    // The sweep is asked only when the read's own figures already allow the clear. If it says no
    // while a stop is pending, the refusal is put down to the stop and not to unstored records.
    if (decision.MayClear() && !mayClear(summary)) {
        decision.refusal = call.StopAsked() ? ClearRefusal::StopAsked : ClearRefusal::NotAllStored;
    }
    result.clear = decision;
    // A refusal set just above shows in MayClear, so the short circuit keeps the clear from being
    // sent.
    result.clearConfirmed = decision.MayClear() && ClearArchive(call.Session());
}

} // namespace

std::string ArchiveFileName(std::string_view phone) {
    std::string name;
    for (const char c : phone) {
        // Each byte is tested against plain ASCII ranges, so the locale plays no part: "+1 20/3"
        // becomes "+1_20_3.txt", and a two-byte UTF-8 letter becomes two underscores.
        const bool kept = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z') || c == '+' || (c == '*' && STAR_IN_FILE_NAMES) ||
                          c == '#' || c == '-';
        name += kept ? c : '_';
    }
    return name + ".txt";
}

SweepCallResult RunSweepCall(const SweepCallOptions& options, const std::string& phone,
                             const std::string& speed,
                             const ArchiveSession::RecordHandler& onRecord,
                             const ClearPermission& mayClear) {
    QElapsedTimer timer;
    timer.start();
    SweepCallResult result;
    StationCall call(options.line);
    const CallResult dialled = call.Dial({options.port, speed, phone});
    result.dial = call.Failure();
    switch (dialled) {
    case CallResult::Connected:
        // Evaluated left to right: failed values skip the clock and the archive, a failed clock
        // skips the archive, and a clock that was not asked for counts as passed.
        if (ReadValues(call.Session(), result) &&
            (!options.syncClock || SetClock(call.Session(), result)) && options.archive) {
            ReadArchive(call, options, phone, onRecord, mayClear, result);
        }
        break;
    case CallResult::PortFailed:
        result.outcome = SweepOutcome::PortFailed;
        break;
    case CallResult::NotConnected:
        result.outcome = SweepOutcome::NoConnection;
        break;
    case CallResult::Stopped:
        break;
    }
    // Hangs up before the stop check and the timer's reading, so the duration includes the
    // hang-up.
    call.End();
    // A stop overrides even an Ok outcome. PortFailed stays, since the sweep must still learn that
    // this modem is unusable and leave the station for another.
    if (call.StopAsked() && result.outcome != SweepOutcome::PortFailed) {
        result.outcome = SweepOutcome::Stopped;
    }
    result.durationMs = timer.elapsed();
    return result;
}

} // namespace skz
