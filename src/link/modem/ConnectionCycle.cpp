#include "link/modem/ConnectionCycle.h"

#include "link/modem/ModemCntrl.h"

namespace skz {

ConnectionCycle::~ConnectionCycle() {
    End();
}

bool ConnectionCycle::Open(std::string_view port, std::string_view speed) {
    portOpen_ = session_.OpenPort(port, speed);
    return portOpen_;
}

std::int32_t ConnectionCycle::Dial(const std::function<std::int32_t()>& dial) {
    const std::int32_t connected = dial();
    if (connected == 1) {
        mayBeUp_ = true;
    }
    return connected;
}

void ConnectionCycle::HangUp() {
    if (mayBeUp_) {
        DisconnectModem(session_);
        mayBeUp_ = false;
    }
}

void ConnectionCycle::End() {
    HangUp();
    if (portOpen_) {
        session_.ClosePort();
        portOpen_ = false;
    }
}

} // namespace skz
