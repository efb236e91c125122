#include "link/session/StationSession.h"

namespace skz {

bool StationSession::OpenPort(std::string_view portName, std::string_view speed) {
    ClosePort();
    SerialPort = OpenSerialPort(portName, speed, openFailure_);
    return PortOpen();
}

void StationSession::ClosePort() {
    SerialPort.reset();
    periodOfCall_.reset();
    archiveStreaming_ = false;
}

std::int32_t StationSession::PutOneByte(Byte byte) {
    if (!SerialPort) {
        return -1;
    }
    try {
        SerialPort->SendByte(byte);
        return SerialPort->LastError();
    } catch (...) {
        return -1;
    }
}

std::int32_t StationSession::GetOneByte(Byte& byte) {
    byte = 0;
    if (!SerialPort) {
        return 0;
    }
    try {
        byte = SerialPort->RecvByte(std::chrono::milliseconds{ModBusDef::WAIT_BYTE});
        // A failed device reads as no byte: loops that end only on empty reads must end.
        return SerialPort->LastError() == BlockSerial::ErrOk ? 1 : 0;
    } catch (...) {
        return -1;
    }
}

BlockSerial* StationSession::Port() const {
    return SerialPort.get();
}

RequestState* StationSession::TakeRequest() {
    if (requestTaken_) {
        return nullptr;
    }
    requestTaken_ = true;
    return &ReqState;
}

void StationSession::GiveBackRequest() {
    requestTaken_ = false;
}

void StationSession::NotePeriodOfCall(std::int32_t seconds) {
    if (SerialPort) {
        periodOfCall_ = seconds;
    }
}

void StationSession::NoteArchiveStillStreaming() {
    if (SerialPort) {
        archiveStreaming_ = true;
    }
}

} // namespace skz
