#include "link/session/StationSession.h"

#include "link/serial/SystemSerialDevice.h"

namespace skz {

bool StationSession::OpenPort(std::string_view portName, std::string_view speed) {
    ClosePort();
    port_ = OpenSerialPort(
        portName, speed,
        [this] {
            return trace_.Around(deviceFactory_ ? deviceFactory_() : MakeSystemSerialDevice());
        },
        openFailure_);
    return PortOpen();
}

void StationSession::ClosePort() {
    port_.reset();
    // An exchange still holding the request state keeps it until it gives it back; with
    // the port gone it reads nothing and fails.
    if (!requestTaken_) {
        request_ = {};
    }
    modeCntrVar_ = 0;
    lastDial_ = {};
    periodOfCall_.reset();
    archiveStreaming_ = false;
}

RequestState* StationSession::TakeRequest() {
    if (requestTaken_) {
        return nullptr;
    }
    requestTaken_ = true;
    return &request_;
}

void StationSession::GiveBackRequest() {
    requestTaken_ = false;
}

std::int32_t StationSession::PutOneByte(Byte byte) {
    if (!port_) {
        return -1;
    }
    try {
        port_->SendByte(byte);
        return port_->LastError();
    } catch (...) {
        return -1;
    }
}

std::int32_t StationSession::GetOneByte(Byte& byte) {
    byte = 0;
    if (!port_) {
        return 0;
    }
    try {
        byte = port_->RecvByte(std::chrono::milliseconds{ModBusDef::WAIT_BYTE});
        // A failed device reads as no byte: loops that end only on empty reads must end.
        return port_->LastError() == BlockSerial::ErrOk ? 1 : 0;
    } catch (...) {
        return -1;
    }
}

void StationSession::NotePeriodOfCall(std::int32_t seconds) {
    if (port_) {
        periodOfCall_ = seconds;
    }
}

void StationSession::NoteArchiveStillStreaming() {
    if (port_) {
        archiveStreaming_ = true;
    }
}

} // namespace skz
