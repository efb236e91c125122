#pragma once

// The connection cycle of the windows (ConnectionCycle), with skzctl's texts for what failed
// and its stop signals.

#include "link/modem/ConnectionCycle.h"

#include <functional>
#include <string>

namespace skz::cli {

struct CallTarget {
    std::string port;  // "COMn" or a device path
    std::string speed; // decimal text
    std::string phone;
};

// How skzctl's sessions reach their line: the device (the system's serial port when empty),
// inside the stop-aware device, and the trace.
struct LineChoice {
    DeviceFactory device;
    TraceChoice trace;
    // Whether a stop was asked; empty: a stop signal came (StopSignals.h).
    std::function<bool()> stopAsked;
};

// Gives `session` skzctl's line: `choice`'s device, whose waits a stop cuts unless this
// session is hanging up (the hang-up needs the line; another session's hang-up changes
// nothing here), and `choice`'s trace.
void UseLine(StationSession& session, const LineChoice& choice);

enum class CallResult {
    Connected,
    PortFailed,   // the port cannot be opened
    NotConnected, // the modem did not answer, or the dial did not connect
    Stopped,      // a stop signal cut the dial short
};

// Why the session's OpenPort failed for `port`, in a sentence for the user.
std::string PortProblem(const StationSession& session, const std::string& port);
// The port as given, with the device the session opened for it when that differs:
// "COM1 (/dev/ttyS0)".
std::string PortNamed(const StationSession& session, const std::string& port);

class StationCall {
public:
    explicit StationCall(const LineChoice& line = {});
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

    // The line the call is on: every exchange of the call goes through it.
    StationSession& Session() { return session_; }

private:
    StationSession session_;
    ConnectionCycle cycle_{session_};
    std::string problem_;
};

} // namespace skz::cli
