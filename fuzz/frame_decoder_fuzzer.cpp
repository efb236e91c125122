// Received characters through the decoder, the LRC check and every answer parser.

#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/Message.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace skz;

constexpr Byte kCodes[] = {1, 2, 3, 4, 5, 6, 15, 16, ModBusDef::ANSW_ONLY, 0x83, 0};

void CheckParsers(const FrameBuffer& frame, std::int32_t decoded, std::int32_t count) {
    for (const Byte code : kCodes) {
        // Values sized exactly to the count, so that a write past them is caught.
        std::vector<std::int32_t> values(static_cast<std::size_t>(count), -7);
        const auto result = ParseAnswer(frame, decoded, code, 0x0129, count, values);
        if (result == 0 &&
            std::any_of(values.begin(), values.end(), [](std::int32_t v) { return v != -7; })) {
            std::abort(); // a rejected answer must leave the values alone
        }
        if (result == 1 && (code == 3 || code == 4 || code == ModBusDef::ANSW_ONLY) &&
            std::any_of(values.begin(), values.end(),
                        [](std::int32_t v) { return v < 0 || v > 0xFFFF; })) {
            std::abort(); // registers are unsigned 16-bit
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::int32_t count = data[0] % 140;
    AsciiBuffer received{};
    std::copy_n(data + 1, std::min(size - 1, received.size()), received.begin());

    FrameBuffer frame{};
    const std::int32_t decoded = ConvertString(received, frame);
    if (decoded < 0 || decoded > 126) {
        std::abort();
    }
    // The parsers are exercised on every decoded frame, not only on the few whose LRC
    // happens to check out, so that they meet every shape of answer.
    CheckParsers(frame, decoded, count);

    std::vector<std::int32_t> values(static_cast<std::size_t>(count), 0);
    FrameBuffer work{};
    DecodeAnswer(received, work, ModBusDef::HOLDING_REG_READ, 1, count, values);

    if (decoded > 0) {
        // What was decoded frames back into text that decodes to the same bytes.
        AsciiBuffer again{};
        const auto characters = ConvertMessag(frame, again, decoded);
        FrameBuffer back{};
        if (characters != 2 * decoded + 3 || ConvertString(again, back) != decoded ||
            !std::equal(frame.begin(), frame.begin() + decoded, back.begin())) {
            std::abort();
        }
        if (LRC(frame, decoded) == 0 && decoded >= 1) {
            // An intact frame stays intact.
            if (LRC(back, decoded) != 0) {
                std::abort();
            }
        }
    }
    return 0;
}
