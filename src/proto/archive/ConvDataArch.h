#pragma once

// One archive record (32 registers as the station streams them) as the line stored in
// "TextRes.txt" and the short line shown in the archive window. Texts are UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace skz {

// Replaces Str with the file text and Msg with the memo text of the record in Data.
// Registers 0..13 are decoded; a register beyond the values given reads as 0.
void ConvDataArch(std::span<const std::int32_t> Data, std::string_view decimalSeparator,
                  std::string& Str, std::string& Msg);

} // namespace skz
