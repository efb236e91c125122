/*
 * Decodes Modbus ASCII text into bytes and describes them, or compares an answer with the request
 * that asked for it. Decoding is strict about characters and the frame's end but ignores the LRC,
 * so a frame with a wrong LRC can still be described. The request and answer layouts are matched
 * by size and byte count, and data that fits neither is shown as plain hexadecimal. For rejections
 * the text goes through the master's own answer checks, so the trace gives the same reasons as
 * they do.
 */
#include "proto/modbus/FrameText.h"

#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/Message.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace skz {

namespace {

using namespace ModBusDef;

// Slave, function code, LRC.
constexpr std::size_t MIN_FRAME_BYTES = 3;
constexpr Byte EXCEPTION_FLAG = 0x80;

std::optional<Byte> HexValue(Byte character) {
    if ((character >= '0' && character <= '9') || (character >= 'A' && character <= 'F') ||
        (character >= 'a' && character <= 'f')) {
        // Only real hexadecimal digits get this far; anything else yields none, which makes
        // FrameOf give up on the frame.
        return Bin(character);
    }
    return std::nullopt;
}

// A frame's bytes: slave, function code, what it carries, LRC.
struct Frame {
    std::vector<Byte> bytes;

    Byte Code() const { return bytes[1]; }
    std::span<const Byte> Data() const {
        // Leaves out slave, function code and LRC. FrameOf builds no frame under three bytes; with
        // fewer, this unsigned subtraction would wrap.
        return std::span(bytes).subspan(2, bytes.size() - MIN_FRAME_BYTES);
    }
};

// The first frame of the text; none when it is not complete.
std::optional<Frame> FrameOf(std::span<const Byte> text) {
    const auto colon = std::find(text.begin(), text.end(), Byte{':'});
    if (colon == text.end()) {
        return std::nullopt;
    }
    std::vector<Byte> bytes;
    // Steps by whole pairs. The check of `at + 1` against the end in the body keeps the step from
    // running past the text.
    for (auto at = colon + 1; at != text.end(); at += 2) {
        // CR is looked for only where a pair starts. After an odd number of digits it falls on the
        // low digit instead, where HexValue refuses it.
        if (*at == CR) {
            const bool ended = at + 1 != text.end() && *(at + 1) == LF;
            if (!ended || bytes.size() < MIN_FRAME_BYTES) {
                return std::nullopt;
            }
            return Frame{std::move(bytes)};
        }
        const auto high = HexValue(*at);
        if (!high || at + 1 == text.end()) {
            return std::nullopt;
        }
        const auto low = HexValue(*(at + 1));
        if (!low) {
            return std::nullopt;
        }
        // "0A" gives 0 << 4 | 10 = 10.
        bytes.push_back(static_cast<Byte>(*high << 4 | *low));
    }
    return std::nullopt;
}

std::string Hex2(Byte value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::string FunctionName(Byte code) {
    const char* name = nullptr;
    switch (code) {
    case OUT_BIT_READ:
        name = "read coils";
        break;
    case INPUT_BIT_READ:
        name = "read discrete inputs";
        break;
    case HOLDING_REG_READ:
        name = "read holding registers";
        break;
    case INPUT_REG_READ:
        name = "read input registers";
        break;
    case OUT_BIT_WRITE:
        name = "write single coil";
        break;
    case HOLDING_REG_WRITE:
        name = "write single register";
        break;
    case OUT_BIT_WRITE_MP:
        name = "write multiple coils";
        break;
    case HOLDING_REG_WRITE_MP:
        name = "write multiple registers";
        break;
    default:
        return "function " + std::to_string(code);
    }
    return std::string(name) + " (" + std::to_string(code) + ")";
}

std::uint32_t Word(std::span<const Byte> data, std::size_t at) {
    // High byte first: 0x01, 0x02 gives 258. The caller makes sure that `at + 1` is inside the
    // data.
    return static_cast<std::uint32_t>(data[at]) << 8 | data[at + 1];
}

std::string Words(std::span<const Byte> data) {
    std::string text;
    // A last byte without a partner would be left out, so callers pass an even number of bytes.
    for (std::size_t at = 0; at + 1 < data.size(); at += 2) {
        text += (text.empty() ? "" : " ") + std::to_string(Word(data, at));
    }
    return text;
}

std::string HexBytes(std::span<const Byte> data) {
    std::string text;
    for (const Byte byte : data) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(pair);
    }
    return text;
}

std::string AddressAnd(std::span<const Byte> data, const char* second) {
    // Reads four bytes unchecked; callers test the data size first.
    return ", address " + std::to_string(Word(data, 0)) + ", " + second + " " +
           std::to_string(Word(data, 2));
}

bool IsRead(Byte code) {
    // The range test relies on the four read codes being consecutive.
    return code >= OUT_BIT_READ && code <= INPUT_REG_READ;
}

bool IsSingleWrite(Byte code) {
    return code == OUT_BIT_WRITE || code == HOLDING_REG_WRITE;
}

bool IsMultipleWrite(Byte code) {
    return code == OUT_BIT_WRITE_MP || code == HOLDING_REG_WRITE_MP;
}

std::optional<std::string> RequestText(Byte code, std::span<const Byte> data) {
    if (IsRead(code) && data.size() == 4) {
        return AddressAnd(data, "count");
    }
    if (IsSingleWrite(code) && data.size() == 4) {
        return AddressAnd(data, "value");
    }
    // The size test comes first because `data.size() - 5` would wrap for shorter data. Writing two
    // registers carries address, count, byte count 4 and four bytes: nine in all, and 9 - 5
    // matches the 4.
    if (IsMultipleWrite(code) && data.size() >= 5 && data[4] == data.size() - 5) {
        const auto carried = data.subspan(5);
        // Coils are packed as bits, so their bytes stay hexadecimal; only whole registers are
        // shown as numbers.
        const bool registers = code == HOLDING_REG_WRITE_MP && carried.size() % 2 == 0;
        return AddressAnd(data, "count") +
               (registers ? ", values " + Words(carried) : ", bytes " + HexBytes(carried));
    }
    return std::nullopt;
}

std::optional<std::string> AnswerText(Byte code, std::span<const Byte> data) {
    if ((code & EXCEPTION_FLAG) != 0 && data.size() == 1) {
        return ", exception code " + std::to_string(data[0]);
    }
    // Write answers echo two words and have no byte count, so they are recognised before the byte
    // count test below.
    if (IsSingleWrite(code) && data.size() == 4) {
        return AddressAnd(data, "value");
    }
    if (IsMultipleWrite(code) && data.size() == 4) {
        return AddressAnd(data, "count");
    }
    // Five registers come as byte count 10 and ten bytes, so the size is 11 and data[0] must be
    // 10. The empty test guards the read of data[0].
    if (data.empty() || data[0] != data.size() - 1) {
        return std::nullopt;
    }
    const auto carried = data.subspan(1);
    if (code == OUT_BIT_READ || code == INPUT_BIT_READ || carried.size() % 2 != 0) {
        return ", " + std::to_string(carried.size()) + " bytes " + HexBytes(carried);
    }
    // Any other code with an even byte count reads as registers: the station streams its
    // archive records so, whatever code they carry.
    return ", " + std::to_string(carried.size() / 2) + " registers " + Words(carried);
}

std::string FunctionText(Byte code, FrameSender sender) {
    // The high bit marks a refusal only in the station's answers. Clearing it names the function
    // that was refused: 0x83 becomes function 3.
    if (sender == FrameSender::Station && (code & EXCEPTION_FLAG) != 0) {
        return "exception to " + FunctionName(static_cast<Byte>(code & ~EXCEPTION_FLAG));
    }
    return FunctionName(code);
}

} // namespace

std::optional<std::string> DescribeAsciiFrame(std::span<const Byte> text, FrameSender sender) {
    const auto frame = FrameOf(text);
    if (!frame) {
        return std::nullopt;
    }
    // A view into `frame`, as is `data`, so `frame` has to outlive both.
    const std::span<const Byte> bytes(frame->bytes);
    const Byte code = frame->Code();
    const auto data = frame->Data();
    const auto carried =
        sender == FrameSender::Master ? RequestText(code, data) : AnswerText(code, data);

    // The LRC is computed over all bytes but the last, then compared with that last byte, so both
    // values can be shown when they differ.
    const auto length = static_cast<std::int32_t>(bytes.size() - 1);
    const Byte expected = LRC(bytes, length);
    const Byte sent = bytes.back();
    return "slave " + std::to_string(bytes[0]) + ", " + FunctionText(code, sender) +
           carried.value_or(", " + std::to_string(data.size()) + " data bytes " + HexBytes(data)) +
           (sent == expected ? ", LRC ok"
                             : ", LRC wrong (" + Hex2(sent) + ", expected " + Hex2(expected) + ")");
}

std::optional<AskedRequest> AskedBy(std::span<const Byte> text) {
    const auto frame = FrameOf(text);
    // RequestText serves here as the layout check: a match guarantees at least four data bytes,
    // which the two Word reads below need.
    if (!frame || !RequestText(frame->Code(), frame->Data())) {
        return std::nullopt;
    }
    const Byte code = frame->Code();
    const auto data = frame->Data();
    // In a single write the second word is the value written, not a count, so the count is 1.
    const std::int32_t count = IsSingleWrite(code) ? 1 : static_cast<std::int32_t>(Word(data, 2));
    return AskedRequest{code, static_cast<std::int32_t>(Word(data, 0)), count};
}

std::optional<std::string> RejectionOf(std::span<const Byte> text, const AskedRequest& asked) {
    if (std::find(text.begin(), text.end(), Byte{':'}) == text.end()) {
        return std::nullopt;
    }
    AsciiBuffer received{};
    // Text longer than the buffer is cut. After shorter text the zeroes remain, and the checks
    // take a zero as text that ended without CR LF.
    std::copy_n(text.begin(), std::min(text.size(), received.size()), received.begin());
    FrameBuffer work{};
    // The checks need somewhere to put decoded values and refuse a count that exceeds this array;
    // the values themselves are dropped.
    std::array<std::int32_t, CMAXMESSAGE + 1> values{};
    const auto check =
        CheckReceivedAnswer(received, work, asked.function, asked.address, asked.count, values);
    if (check.Accepted()) {
        return std::nullopt;
    }
    return DescribeAnswerFault(check);
}

} // namespace skz
