#pragma once

// A Modbus ASCII frame put into words for the traffic trace: slave, function, what it
// carries, and whether its LRC is right.

#include "proto/modbus/ModBusDef.h"

#include <optional>
#include <span>
#include <string>

namespace skz {

// Requests go from the master to the station, answers come back; the same function code
// lays out its data differently in the two.
enum class FrameSender { Master, Station };

// The first complete frame in `text` (anything before its ':' is skipped; then pairs of
// hexadecimal characters up to CR LF, at least slave, function and LRC), for example
// "slave 10, read holding registers (3), address 1, count 5, LRC ok". None when the text
// holds no complete frame.
std::optional<std::string> DescribeAsciiFrame(std::span<const Byte> text, FrameSender sender);

} // namespace skz
