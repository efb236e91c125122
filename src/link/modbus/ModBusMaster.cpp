#include "link/modbus/ModBusMaster.h"

#include "link/serial/ReceiveLine.h"

namespace skz {

ExchangeResult CommandControlChecked(StationSession& session, std::int32_t device,
                                     std::int32_t functionCode, std::int32_t registerAddress,
                                     std::int32_t count, ValueArray values) {
    FrameBuffer frame{};
    AsciiBuffer ascii{};
    const std::int32_t characters =
        FrameRequest(frame, ascii, functionCode, device, registerAddress, count, values);
    if (characters == 0) {
        return {0, {AnswerFault::NotSent}};
    }
    SendRequest(session, ascii, characters);
    // Start from a clean buffer, so that a short or cut answer can never be completed by
    // the characters of the request sent from it.
    ascii.fill(0);
    if (ReceiveLine(session, ascii, ModBusDef::MAX_LNTH_ASCII, EmptyReads::InARow) == 0) {
        return {0, {AnswerFault::NoAnswer}};
    }
    const AnswerCheck answer =
        CheckAnswerLine(ascii, frame, functionCode, registerAddress, count, values);
    return {answer.Accepted() ? 1 : 0, answer};
}

std::int32_t CommandControl(StationSession& session, std::int32_t device, std::int32_t functionCode,
                            std::int32_t registerAddress, std::int32_t count, ValueArray values) {
    return CommandControlChecked(session, device, functionCode, registerAddress, count, values)
        .result;
}

} // namespace skz
