/*
 * Answers a Modbus ASCII request from the register model. ServeRequest decodes the line, checks
 * length, LRC and address, and picks the handler by function code; the handlers check the
 * request's fields before they touch the registers and build either a normal answer or an
 * exception. Answers carry no LRC, which is left to the caller. Each answered request, exceptions
 * included, ends with one drift step.
 */
#include "station-sim/StationSlave.h"

#include "proto/modbus/Message.h"

#include <algorithm>

namespace skz::sim {

namespace {

// Address, function code, LRC.
constexpr std::int32_t FRAME_OVERHEAD = 3;
// Start (or register) and count (or value), two bytes each.
constexpr std::int32_t FIXED_DATA_LENGTH = 4;

// High byte first: bytes 0x01 0x02 give 258.
std::int32_t Word(const FrameBuffer& frame, std::size_t at) {
    return frame[at] << 8 | frame[at + 1];
}

void PutWord(FrameBuffer& frame, std::size_t at, std::uint16_t value) {
    frame[at] = static_cast<Byte>(value >> 8);
    frame[at + 1] = static_cast<Byte>(value & 0xFF);
}

BinaryAnswer Exception(Byte function, Byte code) {
    BinaryAnswer answer;
    answer.bytes[0] = ModBusDef::STATION_ADDRESS;
    // The high bit marks an exception: function 3 comes back as 0x83.
    answer.bytes[1] = static_cast<Byte>(function | 0x80);
    answer.bytes[2] = code;
    answer.length = 3;
    return answer;
}

BinaryAnswer ReadHolding(const FrameBuffer& request, std::int32_t dataLength,
                         const RegisterModel& registers) {
    if (dataLength != FIXED_DATA_LENGTH) {
        return Exception(ModBusDef::HOLDING_REG_READ, ILLEGAL_DATA_VALUE);
    }
    const auto start = Word(request, 2);
    const auto count = Word(request, 4);
    if (count < 1 || count > MAX_READ_REGISTERS) {
        return Exception(ModBusDef::HOLDING_REG_READ, ILLEGAL_DATA_VALUE);
    }
    if (!registers.ReadsBlock(start, count)) {
        return Exception(ModBusDef::HOLDING_REG_READ, ILLEGAL_DATA_ADDRESS);
    }
    BinaryAnswer answer;
    answer.bytes[0] = ModBusDef::STATION_ADDRESS;
    answer.bytes[1] = ModBusDef::HOLDING_REG_READ;
    // Fits one byte thanks to the limit on count: 125 registers make 250.
    answer.bytes[2] = static_cast<Byte>(2 * count);
    for (std::int32_t i = 0; i < count; ++i) {
        PutWord(answer.bytes, 3 + 2 * static_cast<std::size_t>(i),
                registers.Read(start + i).value_or(0));
    }
    answer.length = 3 + 2 * count;
    return answer;
}

BinaryAnswer WriteHolding(const FrameBuffer& request, std::int32_t dataLength,
                          RegisterModel& registers) {
    if (dataLength != FIXED_DATA_LENGTH) {
        return Exception(ModBusDef::HOLDING_REG_WRITE, ILLEGAL_DATA_VALUE);
    }
    const auto reg = Word(request, 2);
    if (!registers.Write(reg, static_cast<std::uint16_t>(Word(request, 4)))) {
        return Exception(ModBusDef::HOLDING_REG_WRITE, ILLEGAL_DATA_ADDRESS);
    }
    BinaryAnswer echo;
    // Address, function, register and value go back as they came, without the LRC.
    std::copy_n(request.begin(), 6, echo.bytes.begin());
    echo.length = 6;
    return echo;
}

} // namespace

std::optional<BinaryAnswer> ServeRequest(std::string_view line, RegisterModel& registers,
                                         std::optional<Byte> forcedException) {
    AsciiBuffer text{};
    std::copy_n(line.begin(), std::min(line.size(), text.size()), text.begin());
    FrameBuffer request{};
    const std::int32_t decoded = ConvertString(text, request);
    // The length test comes first so that the address and LRC bytes exist. Taken over the whole
    // frame with its own LRC byte, the check gives 0 when the frame is intact.
    if (decoded < FRAME_OVERHEAD || LRC(request, decoded) != 0 ||
        request[0] != ModBusDef::STATION_ADDRESS) {
        return std::nullopt;
    }
    const Byte function = request[1];
    // A read request decodes to 7 bytes, leaving 4 of data.
    const std::int32_t dataLength = decoded - FRAME_OVERHEAD;
    BinaryAnswer answer;
    // The handlers are skipped, so a write is refused without being stored.
    if (forcedException) {
        answer = Exception(function, *forcedException);
    } else if (function == ModBusDef::HOLDING_REG_READ) {
        answer = ReadHolding(request, dataLength, registers);
    } else if (function == ModBusDef::HOLDING_REG_WRITE) {
        answer = WriteHolding(request, dataLength, registers);
    } else {
        answer = Exception(function, ILLEGAL_FUNCTION);
    }
    // After the answer is built, so it shows the values from before the step.
    registers.Step();
    return answer;
}

} // namespace skz::sim
