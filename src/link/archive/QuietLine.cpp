#include "link/archive/QuietLine.h"

#include "link/archive/ArchiveSession.h"
#include "proto/archive/ArchiveRecord.h"

#include <array>

namespace skz {

bool WaitForQuietLine(StationSession& session, const RequestDriver& drive) {
    while (session.ArchiveMayStillStream()) {
        std::array<std::int32_t, ARCH_RECORD_REGISTERS> dropped{};
        RequestRunner runner(session);
        if (!runner.Start(ARCH_WAIT_DEVICE, ModBusDef::ANSW_ONLY, 0, ARCH_RECORD_REGISTERS,
                          dropped)) {
            return false;
        }
        drive(runner);
        const bool cancelled = runner.Cancelled();
        // A frame, valid or not, or a full buffer: the station still sends. Silence: quiet.
        const bool silent = runner.Finish(dropped) < 0 && !cancelled;
        if (cancelled) {
            return false;
        }
        if (silent) {
            session.NoteLineQuiet();
        }
    }
    return true;
}

} // namespace skz
