/*
 * Builds the console's command lines and looks for a command's echo in the characters collected.
 */
#include "proto/archive/ArchiveCommands.h"

#include <algorithm>

namespace skz {

std::int32_t CreateMsgRqstArch(std::span<Byte> Msg, std::int32_t Rq) {
    std::string_view text;
    switch (Rq) {
    case CLR_ARCH:
        text = CLR_RQ_STR;
        break;
    case ALL_HISTORY:
        text = ALL_HISTOTY_RQ_STR;
        break;
    default:
        return 0;
    }
    // Checked before the copy, so a short buffer is left untouched; CLR_ARCH needs 16 + 2 = 18
    // bytes.
    if (Msg.size() < text.size() + 2) {
        return 0;
    }
    std::copy(text.begin(), text.end(), Msg.begin());
    Msg[text.size()] = ModBusDef::CR;
    Msg[text.size() + 1] = ModBusDef::LF;
    // An index, not a length: the line is one byte longer than this.
    return static_cast<std::int32_t>(text.size() + 1);
}

std::int32_t FindCommandEcho(std::span<const Byte> collected, std::span<const Byte> command) {
    if (command.size() < CLR_ECHO_LENGTH) {
        return 0;
    }
    // Both commands start with these six characters, "histor".
    const auto echo = command.first(CLR_ECHO_LENGTH);
    return std::search(collected.begin(), collected.end(), echo.begin(), echo.end()) !=
                   collected.end()
               ? 1
               : 0;
}

} // namespace skz
