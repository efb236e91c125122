#pragma once

// Bytes from the line as one line of printable ASCII, for the traffic trace.

#include "proto/modbus/ModBusDef.h"

#include <span>
#include <string>

namespace skz {

// Printable ASCII stands as it is; backslash and double quote get a backslash before them;
// CR, LF and TAB read \r, \n and \t; every other byte reads \xHH (two upper-case digits).
std::string EscapedText(std::span<const Byte> bytes);

} // namespace skz
