#include "proto/modbus/MasterAnsw.h"

#include "proto/modbus/Message.h"

#include <algorithm>

namespace skz {

namespace {

using ModBusDef::CR;
using ModBusDef::LF;

// The most items a one-byte byte count can describe.
constexpr std::int32_t MAX_ANSWER_COILS = 8 * 255;
constexpr std::int32_t MAX_ANSWER_REGISTERS = 255 / 2;
constexpr Byte EXCEPTION_FLAG = 0x80;
// Slave, function code, exception code, LRC.
constexpr std::int32_t EXCEPTION_BYTES = 4;

AnswerCheck Fault(AnswerFault fault, std::int32_t received = 0, std::int32_t expected = 0) {
    return {fault, 0, received, expected};
}

// True when `count` lies between 0 and `maxCount` and fits the caller's values. Checked before
// anything is computed from the count, which comes from the caller as it stands.
bool CountFits(std::int32_t count, std::int32_t maxCount, ValueArray values) {
    return count >= 0 && count <= maxCount && static_cast<std::size_t>(count) <= values.size();
}

// Whether the answer's byte count equals `expectedBytes` and its data lie within the decoded
// bytes ahead of the LRC.
AnswerCheck DataFits(const FrameBuffer& buffer, std::int32_t decoded, std::int32_t expectedBytes) {
    if (decoded < 4) {
        return Fault(AnswerFault::TooShort);
    }
    if (buffer[2] != expectedBytes) {
        return Fault(AnswerFault::ByteCount, buffer[2], expectedBytes);
    }
    if (3 + expectedBytes + 1 > decoded) {
        return Fault(AnswerFault::TooShort);
    }
    return {};
}

// An answer whose function code is not the one asked: the station's refusal (the code with
// its high bit set, and the exception code after it) or another function.
AnswerCheck WrongFunction(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode) {
    const Byte carried = buffer[1];
    if (carried == (functionCode | EXCEPTION_FLAG) && decoded >= EXCEPTION_BYTES) {
        return {AnswerFault::Exception, carried, buffer[2], 0};
    }
    return {AnswerFault::OtherFunction, carried, 0, functionCode};
}

bool IsHexDigit(Byte character) {
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'F') ||
           (character >= 'a' && character <= 'f');
}

// What is wrong with the frame's text itself, looked at within the same bounds as the
// decoding: no ':' or no CR LF, a character that is not a hexadecimal digit, an odd number of
// digits, or no bytes at all. None when the text is a well-formed frame.
AnswerFault TextFault(const AsciiBuffer& received) {
    const auto* colon = std::find(received.begin(), received.end(), Byte{':'});
    if (colon == received.end()) {
        return AnswerFault::NoFrame;
    }
    const auto last = static_cast<std::size_t>(ModBusDef::CMAXMESSAGE);
    std::size_t digits = 0;
    for (auto pos = static_cast<std::size_t>(colon - received.begin()) + 1; pos <= last; ++pos) {
        const Byte character = received[pos];
        if (character == CR) {
            if (pos == last || received[pos + 1] != LF) {
                return AnswerFault::NoFrame;
            }
            if (digits % 2 != 0) {
                return AnswerFault::NotHex;
            }
            return digits == 0 ? AnswerFault::TooShort : AnswerFault::None;
        }
        // The zeroed rest of the buffer: the text ended without CR LF.
        if (character == 0) {
            return AnswerFault::NoFrame;
        }
        if (!IsHexDigit(character)) {
            return AnswerFault::NotHex;
        }
        ++digits;
    }
    return AnswerFault::NoFrame;
}

} // namespace

AnswerCheck CheckBitAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                           std::int32_t count, ValueArray values) {
    if (buffer[1] != functionCode) {
        return WrongFunction(buffer, decoded, functionCode);
    }
    if (!CountFits(count, MAX_ANSWER_COILS, values)) {
        return Fault(AnswerFault::CountOutOfRange, 0, count);
    }
    const auto fits = DataFits(buffer, decoded, (count + 7) / 8);
    if (!fits.Accepted()) {
        return fits;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        values[i] = (buffer[3 + i / 8] >> (i % 8)) & 1;
    }
    return {};
}

AnswerCheck CheckRegAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                           std::int32_t count, ValueArray values) {
    if (functionCode != ModBusDef::ANSW_ONLY && buffer[1] != functionCode) {
        return WrongFunction(buffer, decoded, functionCode);
    }
    if (!CountFits(count, MAX_ANSWER_REGISTERS, values)) {
        return Fault(AnswerFault::CountOutOfRange, 0, count);
    }
    auto fits = DataFits(buffer, decoded, 2 * count);
    if (!fits.Accepted()) {
        // A refusal sent while a register answer was awaited says more than its byte count.
        if ((buffer[1] & EXCEPTION_FLAG) != 0 && decoded == EXCEPTION_BYTES) {
            return {AnswerFault::Exception, buffer[1], buffer[2], 0};
        }
        return fits;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        values[i] = buffer[3 + 2 * i] * 256 + buffer[4 + 2 * i];
    }
    return {};
}

AnswerCheck CheckWriteAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                             std::int32_t registerAddress) {
    if (decoded >= EXCEPTION_BYTES && buffer[1] != functionCode) {
        return WrongFunction(buffer, decoded, functionCode);
    }
    if (decoded < 5) {
        return Fault(AnswerFault::TooShort);
    }
    const std::int32_t asked = registerAddress & 0xFFFF;
    const std::int32_t echoed = buffer[2] * 256 + buffer[3];
    if (echoed != asked) {
        return Fault(AnswerFault::Echo, echoed, asked);
    }
    return {};
}

AnswerCheck CheckAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t registerAddress, std::int32_t count, ValueArray values) {
    using namespace ModBusDef;
    switch (functionCode) {
    case OUT_BIT_READ:
    case INPUT_BIT_READ:
        return CheckBitAnswer(buffer, decoded, functionCode, count, values);
    case HOLDING_REG_READ:
    case INPUT_REG_READ:
    case ANSW_ONLY:
        return CheckRegAnswer(buffer, decoded, functionCode, count, values);
    case OUT_BIT_WRITE:
    case HOLDING_REG_WRITE:
    case OUT_BIT_WRITE_MP:
    case HOLDING_REG_WRITE_MP:
        return CheckWriteAnswer(buffer, decoded, functionCode, registerAddress);
    default:
        return {AnswerFault::Unsupported, 0, 0, functionCode};
    }
}

AnswerCheck CheckDecodedAnswer(const AsciiBuffer& received, const FrameBuffer& work,
                               std::int32_t decoded, Byte functionCode,
                               std::int32_t registerAddress, std::int32_t count,
                               ValueArray values) {
    AnswerCheck check;
    if (decoded <= 0) {
        check = Fault(TextFault(received));
    } else if (LRC(work, decoded) != 0) {
        check = Fault(AnswerFault::BadLrc);
    } else {
        check = CheckAnswer(work, decoded, functionCode, registerAddress, count, values);
    }
    // A character that is not a hexadecimal digit decodes as 15; when the answer is rejected,
    // that character is the cause to name, not what followed from it.
    if (!check.Accepted() && TextFault(received) == AnswerFault::NotHex) {
        return Fault(AnswerFault::NotHex);
    }
    return check;
}

AnswerCheck CheckReceivedAnswer(const AsciiBuffer& received, FrameBuffer& work, Byte functionCode,
                                std::int32_t registerAddress, std::int32_t count,
                                ValueArray values) {
    const std::int32_t decoded = ConvertString(received, work);
    return CheckDecodedAnswer(received, work, decoded, functionCode, registerAddress, count,
                              values);
}

std::int32_t ReadBitAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t count, ValueArray values) {
    return CheckBitAnswer(buffer, decoded, functionCode, count, values).Accepted() ? 1 : 0;
}

std::int32_t ReadRegAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t count, ValueArray values) {
    return CheckRegAnswer(buffer, decoded, functionCode, count, values).Accepted() ? 1 : 0;
}

std::int32_t WriteAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                      std::int32_t registerAddress) {
    return CheckWriteAnswer(buffer, decoded, functionCode, registerAddress).Accepted() ? 1 : 0;
}

std::int32_t ParseAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                         std::int32_t registerAddress, std::int32_t count, ValueArray values) {
    return CheckAnswer(buffer, decoded, functionCode, registerAddress, count, values).Accepted()
               ? 1
               : 0;
}

std::int32_t DecodeAnswer(const AsciiBuffer& received, FrameBuffer& work, Byte functionCode,
                          std::int32_t registerAddress, std::int32_t count, ValueArray values) {
    return CheckReceivedAnswer(received, work, functionCode, registerAddress, count, values)
                   .Accepted()
               ? 1
               : 0;
}

} // namespace skz
