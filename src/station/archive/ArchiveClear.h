#pragma once

// Whether the station's archive may be cleared after a read, the one rule for the archive
// window's read kept in the history, skzctl archive and the sweep: only after the station's
// own end of the archive, with every record in the file and in the history, none rejected,
// and no stop asked. The clear itself is the console command whose echo confirms it.

#include "link/archive/ArchiveSession.h"
#include "link/session/StationSession.h"
#include "store/ReadTakenIn.h"

#include <cstdint>

namespace skz {

enum class ClearRefusal {
    None,            // the archive may be cleared
    StopAsked,       // a stop was asked of the program
    ReadStopped,     // the read was stopped before the end of the archive
    FileFailed,      // the archive file could not be written
    SilenceEnded,    // the read ended at a silence, before the station's own end
    NotEnded,        // the read has not ended
    RecordsRejected, // records were rejected (wrong length or LRC), so the file lacks them
    HistoryNotKept,  // the history did not commit the read
    NotAllStored,    // records of the read are not in the history
};

struct ClearDecision {
    ClearRefusal refusal = ClearRefusal::None;
    // The records behind RecordsRejected or NotAllStored.
    std::int32_t records = 0;

    bool MayClear() const { return refusal == ClearRefusal::None; }
};

// The decision after the read that `summary` describes. `history` is what the history took
// in of it; none when the read is kept in no history (it then stands in no clear's way).
ClearDecision DecideArchiveClear(const ArchReadSummary& summary, bool stopAsked,
                                 const store::ReadTakenIn* history);

// Sends the clear; true when the station echoed it.
bool ClearArchive(StationSession& session);

} // namespace skz
