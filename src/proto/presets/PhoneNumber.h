#pragma once

// The check of a typed phone number before it is dialled.

#include <cstdint>
#include <string_view>

namespace skz {

// 1 when the text is decimal digits only (leading zeros allowed, no sign, no blanks) whose value
// is 1 to 2147483647, else 0.
std::int32_t TestNumber(std::string_view number);

} // namespace skz
