/*
 * Turns the end of an archive read into leave to clear the archive or a reason to refuse it. The
 * checks run in a fixed order and the first that fails names the refusal, so a stop asked outranks
 * whatever the read reports. ClearArchive checks nothing but the echo: its caller must already
 * hold a decision whose MayClear is true.
 */
#include "station/archive/ArchiveClear.h"

#include "link/archive/ArchiveRead.h"
#include "proto/archive/ArchiveCommands.h"

namespace skz {

namespace {

ClearRefusal RefusalOfEnd(ArchReadEnd end) {
    switch (end) {
    case ArchReadEnd::Cancelled:
        return ClearRefusal::ReadStopped;
    case ArchReadEnd::FileFailed:
        return ClearRefusal::FileFailed;
    case ArchReadEnd::SilenceEnded:
        return ClearRefusal::SilenceEnded;
    case ArchReadEnd::Running:
        return ClearRefusal::NotEnded;
    case ArchReadEnd::ArchiveEnded:
        break;
    }
    return ClearRefusal::None;
}

} // namespace

ClearDecision DecideArchiveClear(const ArchReadSummary& summary, bool stopAsked,
                                 const store::ReadTakenIn* history) {
    if (stopAsked) {
        return {ClearRefusal::StopAsked};
    }
    if (const ClearRefusal refusal = RefusalOfEnd(summary.end); refusal != ClearRefusal::None) {
        return {refusal};
    }
    if (summary.rejected > 0) {
        return {ClearRefusal::RecordsRejected, summary.rejected};
    }
    // A read that was not kept is refused without a count; one kept with notStored at 3 gives
    // NotAllStored with 3 records.
    if (history != nullptr && !history->AllStored()) {
        if (!history->kept) {
            return {ClearRefusal::HistoryNotKept};
        }
        return {ClearRefusal::NotAllStored, history->notStored};
    }
    return {};
}

bool ClearArchive(StationSession& session) {
    return HistoryMsg(session, CLR_ARCH) == 1;
}

} // namespace skz
