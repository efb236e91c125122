/*
 * Turns a request into the ASCII characters to send and a received line into a verdict, keeping no
 * state of its own. The caller owns the buffers and passes the character count from FrameRequest
 * on to SendRequest. Waiting for the answer, between SendRequest and CheckAnswerLine, is left to
 * the caller.
 */
#include "link/modbus/Exchange.h"

#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/MasterReq.h"
#include "proto/modbus/Message.h"

namespace skz {

namespace {

// Tested before the code is narrowed to a Byte: the cast alone would turn 0x103 into 0x03, a
// different function.
bool IsFunctionCode(std::int32_t code) {
    return code >= 0 && code <= 0xFF;
}

} // namespace

std::int32_t FrameRequest(FrameBuffer& frame, AsciiBuffer& ascii, std::int32_t functionCode,
                          std::int32_t device, std::int32_t registerAddress, std::int32_t count,
                          std::span<const std::int32_t> values) {
    if (!IsFunctionCode(functionCode)) {
        return 0;
    }
    std::int32_t length = BuildRequest(frame, static_cast<Byte>(functionCode),
                                       static_cast<Byte>(device), registerAddress, count, values);
    if (length <= 0) {
        return 0;
    }
    // The LRC covers the built bytes and goes right behind them: with 6 bytes it lands at index 6,
    // and 7 are framed.
    frame[static_cast<std::size_t>(length)] = LRC(frame, length);
    ++length;
    // A request that does not fit the ASCII buffer once framed gives 0: it is not sent at all.
    return ConvertMessag(frame, ascii, length);
}

void SendRequest(StationSession& session, const AsciiBuffer& ascii, std::int32_t characters) {
    for (std::int32_t i = 0; i < characters; ++i) {
        session.PutOneByte(ascii[static_cast<std::size_t>(i)]);
    }
}

AnswerCheck CheckAnswerLine(const AsciiBuffer& received, FrameBuffer& work,
                            std::int32_t functionCode, std::int32_t registerAddress,
                            std::int32_t count, ValueArray values) {
    if (!IsFunctionCode(functionCode)) {
        return {AnswerFault::Unsupported, 0, 0, functionCode};
    }
    return CheckReceivedAnswer(received, work, static_cast<Byte>(functionCode), registerAddress,
                               count, values);
}

} // namespace skz
