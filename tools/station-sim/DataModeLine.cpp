/*
 * Assembles received bytes into lines and hands back a finished line at LF, either a frame from
 * its ':' on or a console line without its ending.
 */
#include "station-sim/DataModeLine.h"

namespace skz::sim {

std::optional<DataLine> DataModeLine::Receive(Byte byte) {
    if (byte == 0) {
        return std::nullopt;
    }
    if (byte == ':') {
        // Clearing also lifts an overflow, so overlong text ahead of ':' does not cost the frame.
        line_.Clear();
        frame_ = true;
    }
    line_.Append(byte);
    if (byte != ModBusDef::LF) {
        return std::nullopt;
    }
    const bool overflowed = line_.Overflowed();
    std::string text = line_.Text();
    const bool frame = frame_;
    Clear();
    if (overflowed) {
        return std::nullopt;
    }
    if (frame) {
        return DataLine{DataLine::Kind::Frame, std::move(text)};
    }
    text.pop_back();
    if (!text.empty() && text.back() == static_cast<char>(ModBusDef::CR)) {
        text.pop_back();
    }
    return DataLine{DataLine::Kind::Console, std::move(text)};
}

void DataModeLine::Clear() {
    line_.Clear();
    frame_ = false;
}

} // namespace skz::sim
