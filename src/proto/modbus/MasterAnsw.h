#pragma once

// Answer parsers: each takes a decoded answer whose LRC has been verified, the number of
// bytes actually decoded (LRC included), and what was asked; 1 for a matching answer,
// 0 otherwise. A parser that returns 0 leaves the values untouched, and no parser writes
// at or beyond the count or reads past the decoded bytes.

#include "proto/modbus/ModBusDef.h"

#include <cstdint>

namespace skz {

// Answers to codes 1 and 2: coil i in bit i % 8 of data byte i / 8.
std::int32_t ReadBitAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t count, ValueArray values);
// Answers to codes 3, 4 and ANSW_ONLY (which accepts any function code); values are
// stored as unsigned 16-bit numbers.
std::int32_t ReadRegAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t count, ValueArray values);
// Echo of codes 5, 6, 15 and 16: function code and register address must match.
std::int32_t WriteAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                      std::int32_t registerAddress);

// The parser that belongs to a function code; 0 for a code without one.
std::int32_t ParseAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                         std::int32_t registerAddress, std::int32_t count, ValueArray values);

// Decodes the received text into `work`, verifies its LRC and parses it: 1 for a valid,
// matching answer, 0 for anything else.
std::int32_t DecodeAnswer(const AsciiBuffer& received, FrameBuffer& work, Byte functionCode,
                          std::int32_t registerAddress, std::int32_t count, ValueArray values);

} // namespace skz
