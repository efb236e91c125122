#pragma once

// The station's state in an archive record (the top four bits of its state word) and the
// texts that stand for it in "TextRes.txt" and in the archive window.

#include <cstdint>
#include <string_view>

namespace skz {

enum class ArchState { On, Alarm, Off };

// 0xF000 in the top four bits is on, 0xE000 alarm, anything else off.
ArchState ArchStateOf(std::int32_t stateWord);

// The file text ends with a blank for alarm and off, as the archive file has always had it.
std::string_view ArchStateFileText(ArchState state);
std::string_view ArchStateMemoText(ArchState state);

} // namespace skz
