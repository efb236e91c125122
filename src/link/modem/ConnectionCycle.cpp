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
    // A dial that ends by a fault, after the number went out, may have brought the call up.
    const bool upBefore = mayBeUp_;
    mayBeUp_ = true;
    const std::int32_t connected = dial();
    mayBeUp_ = upBefore || connected == 1;
    return connected;
}

void ConnectionCycle::HangUp() {
    if (mayBeUp_) {
        mayBeUp_ = false;
        // A device that fails by throwing leaves nothing more to say to the modem; the fault
        // must not leave End, which runs from destructors while a fault unwinds.
        try {
            DisconnectModem(session_);
        } catch (...) {
        }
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
