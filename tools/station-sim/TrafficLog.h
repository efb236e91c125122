#pragma once

// The traffic log: one line per chunk, flushed at once, so that a test can read it while
// the simulator runs or after it was stopped.
//   <seconds since start, 6 decimals> rx|tx <hex bytes>
//   <seconds since start, 6 decimals> ev <text>

#include "proto/modbus/ModBusDef.h"
#include "station-sim/SimClock.h"

#include <ostream>
#include <span>
#include <string_view>

namespace skz::sim {

class TrafficLog {
public:
    TrafficLog(std::ostream& out, TimePoint start) : out_(out), start_(start) {}

    // Bytes read from the program.
    void Received(std::span<const Byte> bytes, TimePoint at) { Bytes("rx", bytes, at); }
    // Bytes written to the program.
    void Sent(std::span<const Byte> bytes, TimePoint at) { Bytes("tx", bytes, at); }
    void Event(std::string_view text, TimePoint at);

private:
    void Bytes(std::string_view kind, std::span<const Byte> bytes, TimePoint at);
    void Stamp(std::string_view kind, TimePoint at);

    std::ostream& out_;
    TimePoint start_;
};

} // namespace skz::sim
