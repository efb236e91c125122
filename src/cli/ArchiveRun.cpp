/*
 * Steps an archive read to its end while watching for a stop signal, then judges from the summary
 * whether the station may be cleared. The judgement asks for the signal again, so one that arrives
 * after the last step still prevents the clear.
 */
#include "cli/ArchiveRun.h"

#include "cli/StopSignals.h"

namespace skz::cli {

void DriveWaitUntilStop(RequestRunner& runner) {
    while (!runner.Ended()) {
        if (StopSignal() != 0) {
            // The loop goes on until the runner itself reports its end, so Cancel may be called on
            // several turns.
            runner.Cancel();
        }
        runner.Step();
    }
}

void ReadWholeArchive(ArchiveSession& session,
                      const std::function<void(const ArchReadSummary&)>& afterStep) {
    if (!session.Start()) {
        return;
    }
    while (!session.Ended()) {
        if (StopSignal() != 0) {
            session.Cancel();
            return;
        }
        session.Step();
        if (afterStep) {
            afterStep(session.Summary());
        }
    }
}

std::string ArchiveClearRefusal(const ArchReadSummary& summary) {
    if (StopSignal() != 0) {
        return "skzctl was asked to stop";
    }
    switch (summary.end) {
    case ArchReadEnd::Cancelled:
        return "the read was stopped before the end of the archive";
    case ArchReadEnd::FileFailed:
        return "the archive file could not be written";
    case ArchReadEnd::Running:
        return "the read has not ended";
    case ArchReadEnd::ArchiveEnded:
        break;
    }
    if (summary.rejected > 0) {
        return std::to_string(summary.rejected) + " records were rejected, so the file lacks them";
    }
    return {};
}

} // namespace skz::cli
