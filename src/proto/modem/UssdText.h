#pragma once

// The network's answer to a USSD request as a user reads it, from the modem's "+CUSD:" line
// (+CUSD: <m>[,"<str>"[,<dcs>]]).

#include <optional>
#include <string>
#include <string_view>

namespace skz {

// Whether data coding scheme `scheme` says the text is UCS2; the modem then passes it on as
// hexadecimal digits, four to a big-endian UTF-16 code unit. Both the general groups and the
// groups with a user data header name the character set in bits 3..2, and 0x11 is UCS2
// with a language indication.
bool IsUcs2Scheme(int scheme);

// The quoted string of a "+CUSD:" line (its line end removed) whole, blanks kept, as UTF-8:
// decoded from UCS2 hex when the line's scheme says UCS2. None when the line holds no quoted
// string, or its UCS2 hex is malformed (not four hexadecimal digits to a unit, or a
// surrogate without its pair).
std::optional<std::string> UssdText(std::string_view line);

} // namespace skz
