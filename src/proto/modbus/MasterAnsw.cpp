#include "proto/modbus/MasterAnsw.h"

#include "proto/modbus/Message.h"

namespace skz {

namespace {

// The most items a one-byte byte count can describe.
constexpr std::int32_t MAX_ANSWER_COILS = 8 * 255;
constexpr std::int32_t MAX_ANSWER_REGISTERS = 255 / 2;

// True when `count` lies between 0 and `maxCount` and fits the caller's values. Checked before
// anything is computed from the count, which comes from the caller as it stands.
bool CountFits(std::int32_t count, std::int32_t maxCount, ValueArray values) {
    return count >= 0 && count <= maxCount && static_cast<std::size_t>(count) <= values.size();
}

// True when the answer's byte count equals `expectedBytes` and its data lie within the decoded
// bytes ahead of the LRC.
bool DataFits(const FrameBuffer& buffer, std::int32_t decoded, std::int32_t expectedBytes) {
    return decoded >= 4 && buffer[2] == expectedBytes && 3 + expectedBytes + 1 <= decoded;
}

} // namespace

std::int32_t ReadBitAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t count, ValueArray values) {
    if (buffer[1] != functionCode || !CountFits(count, MAX_ANSWER_COILS, values) ||
        !DataFits(buffer, decoded, (count + 7) / 8)) {
        return 0;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        values[i] = (buffer[3 + i / 8] >> (i % 8)) & 1;
    }
    return 1;
}

std::int32_t ReadRegAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t count, ValueArray values) {
    const bool codeMatches = functionCode == ModBusDef::ANSW_ONLY || buffer[1] == functionCode;
    if (!codeMatches || !CountFits(count, MAX_ANSWER_REGISTERS, values) ||
        !DataFits(buffer, decoded, 2 * count)) {
        return 0;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        values[i] = buffer[3 + 2 * i] * 256 + buffer[4 + 2 * i];
    }
    return 1;
}

std::int32_t WriteAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                      std::int32_t registerAddress) {
    if (decoded < 5) {
        return 0;
    }
    const bool matches = buffer[1] == functionCode &&
                         buffer[2] == ((registerAddress >> 8) & 0xFF) &&
                         buffer[3] == (registerAddress & 0xFF);
    return matches ? 1 : 0;
}

std::int32_t ParseAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                         std::int32_t registerAddress, std::int32_t count, ValueArray values) {
    using namespace ModBusDef;
    switch (functionCode) {
    case OUT_BIT_READ:
    case INPUT_BIT_READ:
        return ReadBitAns(buffer, decoded, functionCode, count, values);
    case HOLDING_REG_READ:
    case INPUT_REG_READ:
    case ANSW_ONLY:
        return ReadRegAns(buffer, decoded, functionCode, count, values);
    case OUT_BIT_WRITE:
    case HOLDING_REG_WRITE:
    case OUT_BIT_WRITE_MP:
    case HOLDING_REG_WRITE_MP:
        return WriteAns(buffer, decoded, functionCode, registerAddress);
    default:
        return 0;
    }
}

std::int32_t DecodeAnswer(const AsciiBuffer& received, FrameBuffer& work, Byte functionCode,
                          std::int32_t registerAddress, std::int32_t count, ValueArray values) {
    const std::int32_t decoded = ConvertString(received, work);
    if (decoded == 0 || LRC(work, decoded) != 0) {
        return 0;
    }
    return ParseAnswer(work, decoded, functionCode, registerAddress, count, values);
}

} // namespace skz
