#pragma once

// What one Modbus exchange keeps while it runs through its steps.

#include "proto/modbus/ModBusDef.h"

#include <array>
#include <cstdint>

namespace skz {

// At most this many values pass through one request.
inline constexpr std::int32_t MAX_REQUEST_VALUES = 256;

// Steps of an exchange, kept in StatusReq.
namespace RequestStatus {
inline constexpr std::int32_t BUILD = 0;
inline constexpr std::int32_t SEND = 1;
inline constexpr std::int32_t PREPARE = 2;
inline constexpr std::int32_t RECEIVE = 3;
inline constexpr std::int32_t CHECK = 4;
inline constexpr std::int32_t DONE = 5;
inline constexpr std::int32_t FAILED = -1;
} // namespace RequestStatus

// The state of the running exchange. A station session holds one: only one request runs
// on a line at a time.
struct RequestState {
    std::int32_t StatusReq = RequestStatus::BUILD;
    std::int32_t TypeReq = 0; // 1 when the answer was valid and matched the request
    std::int32_t DeviceRq = 0;
    std::int32_t CommandRq = 0;
    std::int32_t ValAdrRq = 0;
    std::int32_t ValCntRq = 0;
    // The characters of the framed request to send, then the receive position.
    std::int32_t LenthRq = 0;
    // Reads in a row that brought no byte.
    std::int32_t CntErr = 0;
    std::array<std::int32_t, MAX_REQUEST_VALUES> ValRq{};
    FrameBuffer Msg{};
    AsciiBuffer MsgAscii{};
};

} // namespace skz
