#pragma once

// Frames made by an independent Modbus implementation, read from tests/data.

#include "proto/modbus/ModBusDef.h"

#include <string>

namespace skz::test {

// The frame, as it stands on the line, of the golden row with this description.
std::string GoldenFrame(const std::string& description);

// The text placed at the start of a zeroed ASCII buffer.
AsciiBuffer AsciiOf(const std::string& text);

} // namespace skz::test
