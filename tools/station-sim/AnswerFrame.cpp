/*
 * Copies the caller's bytes, puts the LRC after them and converts the result to ASCII text.
 */
#include "station-sim/AnswerFrame.h"

#include "proto/modbus/Message.h"

namespace skz::sim {

std::string AsciiFrame(const FrameBuffer& bytes, std::int32_t length, bool corruptLrc) {
    // The LRC is stored at index length, so one position must remain free.
    if (length < 1 || length >= ModBusDef::CMAXMESSAGE) {
        return {};
    }
    FrameBuffer frame = bytes;
    const auto lrcAt = static_cast<std::size_t>(length);
    frame[lrcAt] = static_cast<Byte>(LRC(frame, length) + (corruptLrc ? 1 : 0));
    AsciiBuffer text{};
    const std::int32_t written = ConvertMessag(frame, text, length + 1);
    return std::string(text.begin(), text.begin() + written);
}

} // namespace skz::sim
