#pragma once

// Answer checks: each takes a decoded answer, the number of bytes actually decoded (LRC
// included), and what was asked, and says whether the answer matches and, when it does not,
// why. The 1/0 parsers are thin wrappers over them: 1 for a matching answer, 0 otherwise. A
// check that rejects leaves the values untouched, and no check writes at or beyond the count
// or reads past the decoded bytes.

#include "proto/modbus/AnswerFault.h"
#include "proto/modbus/ModBusDef.h"

#include <cstdint>

namespace skz {

// Answers to codes 1 and 2: coil i in bit i % 8 of data byte i / 8. The LRC is taken as
// verified.
AnswerCheck CheckBitAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                           std::int32_t count, ValueArray values);
// Answers to codes 3, 4 and ANSW_ONLY (which accepts any function code); values are
// stored as unsigned 16-bit numbers. The LRC is taken as verified.
AnswerCheck CheckRegAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                           std::int32_t count, ValueArray values);
// Echo of codes 5, 6, 15 and 16: function code and register address must match. The LRC is
// taken as verified.
AnswerCheck CheckWriteAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                             std::int32_t registerAddress);
// The check that belongs to a function code; Unsupported for a code without one.
AnswerCheck CheckAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t registerAddress, std::int32_t count, ValueArray values);
// Checks an answer that ConvertString has decoded from `received` into `work` (`decoded`
// bytes, 0 when the text held no acceptable frame): the frame's text, its LRC, then the answer.
AnswerCheck CheckDecodedAnswer(const AsciiBuffer& received, const FrameBuffer& work,
                               std::int32_t decoded, Byte functionCode,
                               std::int32_t registerAddress, std::int32_t count, ValueArray values);
// Decodes the received text into `work`, verifies its LRC and checks the answer.
AnswerCheck CheckReceivedAnswer(const AsciiBuffer& received, FrameBuffer& work, Byte functionCode,
                                std::int32_t registerAddress, std::int32_t count,
                                ValueArray values);

std::int32_t ReadBitAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t count, ValueArray values);
std::int32_t ReadRegAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                        std::int32_t count, ValueArray values);
std::int32_t WriteAns(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                      std::int32_t registerAddress);
std::int32_t ParseAnswer(const FrameBuffer& buffer, std::int32_t decoded, Byte functionCode,
                         std::int32_t registerAddress, std::int32_t count, ValueArray values);
std::int32_t DecodeAnswer(const AsciiBuffer& received, FrameBuffer& work, Byte functionCode,
                          std::int32_t registerAddress, std::int32_t count, ValueArray values);

} // namespace skz
