#pragma once

// The connection cycle of the windows (ConnectionCycle), with skzctl's texts for what failed
// and its stop signals.

#include "link/modem/ConnectionCycle.h"

#include <string>

namespace skz::cli {

struct CallTarget {
    std::string port;  // "COMn" or a device path
    std::string speed; // decimal text
    std::string phone;
};

enum class CallResult {
    Connected,
    PortFailed,   // the port cannot be opened
    NotConnected, // the modem did not answer, or the dial did not connect
    Stopped,      // a stop signal cut the dial short
};

// Why OpenPort failed for `port`, in a sentence for the user.
std::string PortProblem(const std::string& port);
// The port as given, with the device it stands for when that differs: "COM1 (/dev/ttyS0)".
std::string PortNamed(const std::string& port);

class StationCall {
public:
    StationCall() = default;
    // Ends the call as End does.
    ~StationCall();
    StationCall(const StationCall&) = delete;
    StationCall& operator=(const StationCall&) = delete;

    CallResult Dial(const CallTarget& target);
    // Why Dial failed, in a sentence for the user.
    const std::string& Problem() const { return problem_; }

    // Hangs up when a call is or may be up (connected, or a dial cut short), then closes the
    // port. Does nothing the second time.
    void End();

private:
    ConnectionCycle cycle_;
    std::string problem_;
};

} // namespace skz::cli
