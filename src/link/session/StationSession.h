#pragma once

// One station line: the serial port and what the exchanges on it keep between calls. Every
// operation of the link takes the session it works on, so that each modem has one of its
// own; the windows share one.

#include "link/modbus/RequestState.h"
#include "link/modem/DialReport.h"
#include "link/serial/BlockSerial.h"
#include "link/serial/DataRead.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace skz {

class StationSession {
public:
    StationSession() = default;
    ~StationSession() = default;
    StationSession(const StationSession&) = delete;
    StationSession& operator=(const StationSession&) = delete;

    // Opens the named port ("COM1", or a device path) as OpenSerialPort does, closing the
    // one open before. False, with nothing left open, when it cannot be opened; why is in
    // LastPortOpenFailure.
    bool OpenPort(std::string_view portName, std::string_view speed);
    // Closes the port; what was known of its call is forgotten.
    void ClosePort();
    bool PortOpen() const { return SerialPort != nullptr; }
    // The open port, nullptr when none.
    BlockSerial* Port() const;
    // The session's request state for one exchange; nullptr while another exchange holds
    // it. The exchange gives it back with GiveBackRequest.
    RequestState* TakeRequest();
    void GiveBackRequest();

    const PortOpenFailure& LastPortOpenFailure() const { return openFailure_; }
    // The device the last OpenPort opened or tried to open ("/dev/ttyS0" for "COM1").
    const std::string& LastPortDevice() const { return openFailure_.device; }

    // Sends one byte; the port's last-error code (0 on success), -1 when no port is open or
    // an exception occurred.
    std::int32_t PutOneByte(Byte byte);
    // Reads one byte, waiting at most WAIT_BYTE ms: 1 and the byte when one was read, 0 and
    // a stored 0 when none arrived (also when the device has failed or no port is open, so
    // that every receive loop ends), -1 when an exception occurred.
    std::int32_t GetOneByte(Byte& byte);

    // The port between a successful OpenPort and the matching ClosePort; empty otherwise.
    std::unique_ptr<BlockSerial> SerialPort;
    // The exchange running on the line (RequestRunner).
    RequestState ReqState;
    // The stabilisation mode the station's status word named last: 0 none yet, 1 voltage,
    // 2 current, 3 potential.
    std::int32_t ModeCntrVar = 0;
    // How the last dial on this line ended.
    DialReport LastDial;

    // The archiving period read from the station, or written to it, on the call now up: a
    // read's records are stored with it only then.
    void NotePeriodOfCall(std::int32_t seconds);
    std::optional<std::int32_t> PeriodOfCall() const { return periodOfCall_; }

    // An archive read on the call now up ended before the station's end: the station may
    // still be streaming (QuietLine.h).
    void NoteArchiveStillStreaming();
    void NoteLineQuiet() { archiveStreaming_ = false; }
    bool ArchiveMayStillStream() const { return archiveStreaming_; }

private:
    PortOpenFailure openFailure_;
    std::optional<std::int32_t> periodOfCall_;
    bool archiveStreaming_ = false;
    // Whether an exchange holds ReqState.
    bool requestTaken_ = false;
};

} // namespace skz
