#pragma once

// A record read back from the file or the history, written again as the archive window
// writes it: the same ConvDataArch line, so an export matches "TextRes.txt" byte for byte.

#include "proto/archive/ArchiveLineParser.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace skz {

// The record's registers as the station would have sent them (the state word carries only
// its top four bits; the registers that are not decoded are 0).
std::array<std::int32_t, 32> RegistersOf(const ArchiveLine& record);

// The file line, without its CR LF.
std::string ArchiveFileLine(const ArchiveLine& record, std::string_view decimalSeparator);

} // namespace skz
