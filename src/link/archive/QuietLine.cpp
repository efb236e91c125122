#include "link/archive/QuietLine.h"

#include "link/archive/ArchiveSession.h"
#include "link/serial/DataRead.h"
#include "proto/archive/ArchiveRecord.h"

#include <array>
#include <optional>

namespace skz {

namespace {

// The port (by its opening) on which the station may still be streaming.
std::optional<std::uint64_t> streamingOn;

} // namespace

void NoteArchiveStillStreaming() {
    if (SerialPort) {
        streamingOn = PortOpenings();
    }
}

bool ArchiveMayStillStream() {
    return SerialPort && streamingOn == PortOpenings();
}

bool WaitForQuietLine(const RequestDriver& drive) {
    while (ArchiveMayStillStream()) {
        std::array<std::int32_t, ARCH_RECORD_REGISTERS> dropped{};
        RequestRunner runner;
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
            streamingOn.reset();
        }
    }
    return true;
}

} // namespace skz
