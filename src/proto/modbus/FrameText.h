#pragma once

// A Modbus ASCII frame put into words for the traffic trace: slave, function, what it
// carries, and whether its LRC is right.

#include "proto/modbus/ModBusDef.h"

#include <cstdint>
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

// What a request asked, as far as its answer's checks need it.
struct AskedRequest {
    Byte function = 0;
    std::int32_t address = 0;
    std::int32_t count = 0;
};

// The request in the first complete frame of `text` (a read or a write the master sends);
// none for any other text.
std::optional<AskedRequest> AskedBy(std::span<const Byte> text);

// Why the answer in `text` fails its checks against `asked` ("bad LRC", "exception 2,
// illegal data address"); none when it passes or when the text holds no frame at all.
std::optional<std::string> RejectionOf(std::span<const Byte> text, const AskedRequest& asked);

} // namespace skz
