#pragma once

// The station as Modbus slave 10: one request frame in, the binary answer out.

#include "proto/modbus/ModBusDef.h"
#include "station-sim/RegisterModel.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace skz::sim {

// Exception codes of the answers function | 0x80, code.
inline constexpr Byte ILLEGAL_FUNCTION = 1;
inline constexpr Byte ILLEGAL_DATA_ADDRESS = 2;
inline constexpr Byte ILLEGAL_DATA_VALUE = 3;

// The largest count of one read.
inline constexpr std::int32_t MAX_READ_REGISTERS = 125;

// An answer without its LRC.
struct BinaryAnswer {
    FrameBuffer bytes{};
    std::int32_t length = 0;
};

// Answers one request line (':' ... CR LF, possibly behind other characters). nullopt,
// and the registers untouched, when the line does not decode, its LRC is wrong or it is
// meant for another slave. Every request answered advances the register drift one step;
// `forcedException` answers every such request with that exception code.
std::optional<BinaryAnswer> ServeRequest(std::string_view line, RegisterModel& registers,
                                         std::optional<Byte> forcedException);

} // namespace skz::sim
