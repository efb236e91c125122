/*
 * Lays requests out in the caller's buffer, with the high byte first in each 16-bit field.
 * BuildRequest picks a builder by function code; the builders set offset 1 themselves and leave
 * the addresses, and where needed the count, to SetHider and SetBigHider. The multiple writes
 * check their count before they touch the buffer, so a result of -1 leaves it as it was. The
 * returned length is also the offset at which the LRC belongs.
 */
#include "proto/modbus/MasterReq.h"

#include <algorithm>

namespace skz {

namespace {

// Keeps the low 16 bits: 300 is 0x012C and is stored as 0x01, 0x2C, while -1 becomes 0xFF, 0xFF.
void PutWord(FrameBuffer& buffer, std::size_t offset, std::int32_t value) {
    buffer[offset] = static_cast<Byte>((value >> 8) & 0xFF);
    buffer[offset + 1] = static_cast<Byte>(value & 0xFF);
}

// A count of 0 passes, so a multiple write of nothing still builds a request, one without data
// bytes.
bool FitsValues(std::int32_t count, std::int32_t limit, std::span<const std::int32_t> values) {
    return count >= 0 && count <= limit && static_cast<std::size_t>(count) <= values.size();
}

} // namespace

// Offset 1 is left alone, so a caller may set the function code before or after this call.
std::int32_t SetHider(FrameBuffer& buffer, Byte device, std::int32_t registerAddress) {
    buffer[0] = device;
    PutWord(buffer, 2, registerAddress);
    return 4;
}

std::int32_t SetBigHider(FrameBuffer& buffer, Byte device, std::int32_t registerAddress,
                         std::int32_t count) {
    SetHider(buffer, device, registerAddress);
    PutWord(buffer, 4, count);
    return 6;
}

std::int32_t CreateReq(FrameBuffer& buffer, Byte functionCode, Byte device,
                       std::int32_t registerAddress, std::int32_t count) {
    buffer[1] = functionCode;
    return SetBigHider(buffer, device, registerAddress, count);
}

std::int32_t WriteOutputBitReq(FrameBuffer& buffer, Byte device, std::int32_t coilAddress,
                               std::int32_t value) {
    buffer[1] = ModBusDef::OUT_BIT_WRITE;
    SetHider(buffer, device, coilAddress);
    // Code 5 knows just two data words, 0xFF00 for on and 0x0000 for off, so the value itself is
    // not sent.
    buffer[4] = value != 0 ? 0xFF : 0x00;
    buffer[5] = 0x00;
    return 6;
}

std::int32_t WriteHoldingRegReq(FrameBuffer& buffer, Byte device, std::int32_t registerAddress,
                                std::int32_t value) {
    buffer[1] = ModBusDef::HOLDING_REG_WRITE;
    SetHider(buffer, device, registerAddress);
    PutWord(buffer, 4, value);
    return 6;
}

std::int32_t WriteMultipleOutputBitReq(FrameBuffer& buffer, Byte device, std::int32_t startAddress,
                                       std::int32_t count, std::span<const std::int32_t> values) {
    if (!FitsValues(count, ModBusDef::MAX_WRITE_COILS, values)) {
        return -1;
    }
    buffer[1] = ModBusDef::OUT_BIT_WRITE_MP;
    SetBigHider(buffer, device, startAddress, count);
    // Rounds up to whole bytes: 10 coils need 2, and the limit of 944 needs 118.
    const auto dataBytes = static_cast<std::size_t>((count + 7) / 8);
    buffer[6] = static_cast<Byte>(dataBytes);
    // The loop below can only set bits, so leftovers of an earlier request must be cleared first,
    // the unused high bits of the last byte included.
    std::fill_n(buffer.begin() + 7, dataBytes, Byte{0});
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        if (values[i] != 0) {
            // values[10], for example, lands in bit 2 of offset 8.
            buffer[7 + i / 8] |= static_cast<Byte>(1u << (i % 8));
        }
    }
    return static_cast<std::int32_t>(7 + dataBytes);
}

std::int32_t WriteMultipleHoldingRegReq(FrameBuffer& buffer, Byte device, std::int32_t startAddress,
                                        std::int32_t count, std::span<const std::int32_t> values) {
    if (!FitsValues(count, ModBusDef::MAX_WRITE_REGISTERS, values)) {
        return -1;
    }
    buffer[1] = ModBusDef::HOLDING_REG_WRITE_MP;
    SetBigHider(buffer, device, startAddress, count);
    buffer[6] = static_cast<Byte>((2 * count) & 0xFF);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        PutWord(buffer, 7 + 2 * i, values[i]);
    }
    return 7 + 2 * count;
}

std::int32_t BuildRequest(FrameBuffer& buffer, Byte functionCode, Byte device,
                          std::int32_t registerAddress, std::int32_t count,
                          std::span<const std::int32_t> values) {
    using namespace ModBusDef;
    switch (functionCode) {
    case OUT_BIT_READ:
    case INPUT_BIT_READ:
    case HOLDING_REG_READ:
    case INPUT_REG_READ:
        return CreateReq(buffer, functionCode, device, registerAddress, count);
    case OUT_BIT_WRITE:
        // Single writes ignore the count; the empty test keeps values[0] within the span.
        return values.empty() ? -1 : WriteOutputBitReq(buffer, device, registerAddress, values[0]);
    case HOLDING_REG_WRITE:
        return values.empty() ? -1 : WriteHoldingRegReq(buffer, device, registerAddress, values[0]);
    case OUT_BIT_WRITE_MP:
        return WriteMultipleOutputBitReq(buffer, device, registerAddress, count, values);
    case HOLDING_REG_WRITE_MP:
        return WriteMultipleHoldingRegReq(buffer, device, registerAddress, count, values);
    default:
        return 0;
    }
}

} // namespace skz
