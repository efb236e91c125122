#pragma once

// One station line: the serial port and what the exchanges on it keep between calls. Every
// operation of the link takes the session it works on, so that each modem has one of its
// own; the windows share one. Nothing about a line is kept outside its session: the device
// it opens, its trace and whether it is hanging up are its own, so that sessions run side
// by side, one per thread.

#include "link/modbus/RequestState.h"
#include "link/modem/DialReport.h"
#include "link/serial/BlockSerial.h"
#include "link/serial/DataRead.h"
#include "link/serial/PortTrace.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace skz {

class StationSession {
public:
    StationSession() = default;
    ~StationSession() = default;
    StationSession(const StationSession&) = delete;
    StationSession& operator=(const StationSession&) = delete;

    // The device the next OpenPort opens: `factory`'s, or the system's serial port when it
    // is empty (the default).
    void UseDevice(DeviceFactory factory) { deviceFactory_ = std::move(factory); }
    // Where the next OpenPort traces the line (PortTrace.h); by default as "Preset.ini" says.
    void UseTrace(TraceChoice choice) { trace_.Choose(std::move(choice)); }

    // Opens the named port ("COM1", or a device path) as OpenSerialPort does, closing the
    // one open before. False, with nothing left open, when it cannot be opened; why is in
    // LastPortOpenFailure.
    bool OpenPort(std::string_view portName, std::string_view speed);
    // Closes the port; what was known of its call is forgotten: the stabilisation mode, the
    // last dial, the period, a stream still running, the last exchange's state.
    void ClosePort();
    bool PortOpen() const { return port_ != nullptr; }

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

    // The open port, nullptr when none: the port between a successful OpenPort and the
    // matching ClosePort.
    BlockSerial* Port() const { return port_.get(); }

    // The session's request state for one exchange; nullptr while another exchange holds
    // it. The exchange hands it back with GiveBackRequest.
    RequestState* TakeRequest();
    void GiveBackRequest();
    // The state of the exchange running on the line (or of the last one), to look at.
    const RequestState& Request() const { return request_; }

    // A hang-up is under way on this line: it needs the line, so a stop must not cut its
    // waits. Marked by a HangUpUnderway while it lives.
    bool HangingUp() const { return hangUps_ > 0; }

    // The stabilisation mode the station's status word named last on the call now up: 0
    // none yet, 1 voltage, 2 current, 3 potential.
    std::int32_t ModeCntrVar() const { return modeCntrVar_; }
    void NoteModeCntrVar(std::int32_t mode) { modeCntrVar_ = mode; }

    // How the last dial on the call now up ended.
    const DialReport& LastDial() const { return lastDial_; }
    void NoteDial(DialReport dial) { lastDial_ = std::move(dial); }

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
    friend class HangUpUnderway;

    DeviceFactory deviceFactory_;
    // Before the port: the port's trace reports to it until the port is gone.
    PortTrace trace_;
    PortOpenFailure openFailure_;
    std::unique_ptr<BlockSerial> port_;
    RequestState request_;
    // Whether an exchange holds request_.
    bool requestTaken_ = false;
    std::int32_t modeCntrVar_ = 0;
    DialReport lastDial_;
    std::optional<std::int32_t> periodOfCall_;
    bool archiveStreaming_ = false;
    // A count: a hang-up may run inside another (a dial that connected after all, hung up
    // while the call ends).
    int hangUps_ = 0;
};

// Marks its session as hanging up while it lives.
class HangUpUnderway {
public:
    explicit HangUpUnderway(StationSession& session) : session_(session) { ++session_.hangUps_; }
    ~HangUpUnderway() { --session_.hangUps_; }
    HangUpUnderway(const HangUpUnderway&) = delete;
    HangUpUnderway& operator=(const HangUpUnderway&) = delete;

private:
    StationSession& session_;
};

} // namespace skz
