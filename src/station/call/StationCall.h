#pragma once

// A call to a station without a window: the windows' connection cycle (ConnectionCycle) on
// a line whose waits a stop cuts short, and what is known of a dial that did not connect,
// kept for the caller to word after the call has ended.

#include "link/modem/ConnectionCycle.h"
#include "link/modem/DialReport.h"
#include "link/serial/DataRead.h"

#include <functional>
#include <string>

namespace skz {

struct CallTarget {
    std::string port;  // "COMn" or a device path
    std::string speed; // decimal text
    std::string phone;
};

// How a call's session reaches its line: the device (the system's serial port when empty),
// inside the stop-aware device, and the trace.
struct LineChoice {
    DeviceFactory device;
    TraceChoice trace;
    // Whether a stop was asked; empty: never.
    std::function<bool()> stopAsked;

    bool StopAsked() const { return stopAsked && stopAsked(); }
};

// Gives `session` the line of `choice`: its device, whose waits a stop cuts unless this
// session is hanging up (the hang-up needs the line; another session's hang-up changes
// nothing here), and its trace.
void UseLine(StationSession& session, const LineChoice& choice);

enum class CallResult {
    Connected,
    PortFailed,   // the port cannot be opened
    NotConnected, // the modem did not answer, or the dial did not connect
    Stopped,      // a stop cut the dial short
};

// What is known of the last dial, for the caller's words.
struct DialFailure {
    CallResult result = CallResult::Connected;
    CallTarget target;
    std::string portDevice;      // the device the port name stood for
    PortOpenFailure portFailure; // with PortFailed
    bool modemSilent = false;    // with NotConnected: "AT" got no "OK"
    DialReport dial;             // with NotConnected: how the dial itself ended
};

class StationCall {
public:
    explicit StationCall(const LineChoice& line = {});
    // Ends the call as End does.
    ~StationCall();
    StationCall(const StationCall&) = delete;
    StationCall& operator=(const StationCall&) = delete;

    CallResult Dial(const CallTarget& target);
    // What is known of the last Dial.
    const DialFailure& Failure() const { return failure_; }

    // Hangs up when a call is or may be up (connected, or a dial cut short), then closes the
    // port. Does nothing the second time.
    void End();

    // The line the call is on: every exchange of the call goes through it.
    StationSession& Session() { return session_; }
    bool StopAsked() const { return line_.StopAsked(); }

private:
    LineChoice line_;
    StationSession session_;
    ConnectionCycle cycle_{session_};
    DialFailure failure_;
};

} // namespace skz
