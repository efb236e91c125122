#pragma once

// Frames made by an independent Modbus implementation, read from tests/data.

#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <string>

namespace skz::test {

// The frame, as it stands on the line, of the golden row with this description.
std::string GoldenFrame(const std::string& description);

// The frame of a request or write as the program sends it to slave 10, LRC and CR LF
// included.
std::string RequestFrame(std::int32_t functionCode, std::int32_t reg, std::int32_t countOrValue);

// The text placed at the start of a zeroed ASCII buffer.
AsciiBuffer AsciiOf(const std::string& text);

} // namespace skz::test
