#pragma once

// One connection cycle, as the windows run it: open the port, dial the station, and at the
// end hang up and close the port.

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

// Why the last OpenPort of `port` failed, in a sentence for the user: the device, the
// system's reason and, for refused access, the group to join.
std::string PortProblem(const std::string& port);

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
    bool portOpen_ = false;
    bool mayBeUp_ = false;
    std::string problem_;
};

} // namespace skz::cli
