#pragma once

// Bytes from the line as one line of printable ASCII, for the traffic trace.

#include "proto/modbus/ModBusDef.h"

#include <span>
#include <string>
#include <string_view>

namespace skz {

// Printable ASCII stands as it is; backslash and double quote get a backslash before them;
// CR, LF and TAB read \r, \n and \t; every other byte reads \xHH (two upper-case digits).
std::string EscapedText(std::span<const Byte> bytes);

// Text from outside the program (a file name, a field of a file, a modem's answer) in double
// quotes, safe to put on a terminal: valid UTF-8 characters stand as they are (Cyrillic
// included); backslash and double quote get a backslash before them; control characters
// (C0, DEL, C1) and bytes that are not valid UTF-8 read \xHH, so that no escape sequence
// reaches the terminal.
std::string Quoted(std::string_view text);

} // namespace skz
