#pragma once

// One connection cycle, the same for the windows and skzctl: open the port, dial the
// station, and at the end hang up when a call is or may be up, then close the port. The
// windows dial under their status window, skzctl dials directly; both go through here.

#include "link/session/StationSession.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace skz {

class ConnectionCycle {
public:
    // The cycle runs on `session`'s line.
    explicit ConnectionCycle(StationSession& session) : session_(session) {}
    // Ends the cycle as End does.
    ~ConnectionCycle();
    ConnectionCycle(const ConnectionCycle&) = delete;
    ConnectionCycle& operator=(const ConnectionCycle&) = delete;

    // Opens the port; false when it cannot be opened (the session's LastPortOpenFailure tells
    // why).
    bool Open(std::string_view port, std::string_view speed);
    // Dials with `dial` (ConnectModem, or a window around it); its result as ConnectModem
    // gives it. On 1 the call is up; a dial that ends by a fault may have brought it up, and
    // the end hangs up.
    std::int32_t Dial(const std::function<std::int32_t()>& dial);
    // A dial cut short may have connected after all: the end hangs up too.
    void MayBeUp() { mayBeUp_ = true; }

    // Hangs up when a call is or may be up. Does nothing the second time.
    void HangUp();
    // Hangs up as HangUp does, then closes the port. Does nothing the second time.
    void End();

private:
    StationSession& session_;
    bool portOpen_ = false;
    bool mayBeUp_ = false;
};

} // namespace skz
