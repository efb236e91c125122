#pragma once

// The station's archive console: plain command lines ending in CR LF (no ':', no address,
// no LRC), and the search for the station's echo of the clear command.

#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace skz {

// Command kinds.
inline constexpr std::int32_t CLR_ARCH = 1;
inline constexpr std::int32_t CLR_HISTORY_ARH = CLR_ARCH;
inline constexpr std::int32_t ALL_HISTORY = 3;

inline constexpr std::string_view CLR_RQ_STR = "history --cleare";
inline constexpr std::string_view ALL_HISTOTY_RQ_STR = "history";
inline constexpr std::int32_t NUMBER_CLR_MSG = 16;
inline constexpr std::int32_t NUMBER_ALL_HISTORY_MSG = 7;

// The number of leading characters of the command that make up the echo looked for.
inline constexpr std::size_t CLR_ECHO_LENGTH = 6;

// Writes the command line of kind Rq (characters, CR, LF) at the start of Msg and returns
// the position of its LF: 17 for CLR_ARCH, 8 for ALL_HISTORY. Any other kind, or a buffer
// too small for the line, writes nothing and gives 0.
std::int32_t CreateMsgRqstArch(std::span<Byte> Msg, std::int32_t Rq);

// 1 when the first CLR_ECHO_LENGTH bytes of `command` occur, all of them, within the
// `collected` answer characters; else 0.
std::int32_t FindCommandEcho(std::span<const Byte> collected, std::span<const Byte> command);

} // namespace skz
