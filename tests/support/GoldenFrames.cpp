#include "GoldenFrames.h"

#include "proto/modbus/MasterReq.h"
#include "proto/modbus/Message.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace skz::test {

namespace {

std::string Unescape(std::string text) {
    for (std::size_t at; (at = text.find("\\r\\n")) != std::string::npos;) {
        text.replace(at, 4, "\r\n");
    }
    return text;
}

std::map<std::string, std::string> LoadGolden() {
    std::ifstream in(SKZ_TEST_DATA_DIR "/modbus_ascii.tsv");
    if (!in) {
        throw std::runtime_error("golden frame file missing");
    }
    std::map<std::string, std::string> frames;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto first = line.find('\t');
        const auto second = line.find('\t', first + 1);
        frames[line.substr(first + 1, second - first - 1)] = Unescape(line.substr(second + 1));
    }
    return frames;
}

} // namespace

std::string GoldenFrame(const std::string& description) {
    static const auto frames = LoadGolden();
    const auto found = frames.find(description);
    if (found == frames.end()) {
        throw std::runtime_error("no golden frame: " + description);
    }
    return found->second;
}

AsciiBuffer AsciiOf(const std::string& text) {
    AsciiBuffer buffer{};
    std::copy_n(text.begin(), std::min(text.size(), buffer.size()), buffer.begin());
    return buffer;
}

std::string RequestFrame(std::int32_t functionCode, std::int32_t reg, std::int32_t countOrValue) {
    FrameBuffer frame{};
    const std::int32_t value[] = {countOrValue};
    auto length =
        BuildRequest(frame, static_cast<Byte>(functionCode), 10, reg, countOrValue, value);
    frame[static_cast<std::size_t>(length)] = LRC(frame, length);
    AsciiBuffer ascii{};
    const auto characters = ConvertMessag(frame, ascii, length + 1);
    return std::string(ascii.begin(), ascii.begin() + characters);
}

} // namespace skz::test
