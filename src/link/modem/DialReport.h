#pragma once

#include <chrono>
#include <string>

namespace skz {

// How the last dial ended, for the message that reports a failed connection.
struct DialReport {
    bool dialled = false; // the dial command went out
    // The modem's deciding line ("CONNECT 9600", "BUSY", "NO CARRIER", "NO DIALTONE",
    // "ERROR"); empty when the dial ended without one (silence, or the overall limit).
    std::string outcome;
    std::chrono::milliseconds waited{0}; // from the dial command to its end
};

} // namespace skz
