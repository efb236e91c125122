#include "link/modbus/ModBusMaster.h"

#include "link/serial/ReceiveLine.h"
#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/MasterReq.h"
#include "proto/modbus/Message.h"

namespace skz {

std::int32_t CommandControl(StationSession& session, std::int32_t device, std::int32_t functionCode,
                            std::int32_t registerAddress, std::int32_t count, ValueArray values) {
    if (functionCode < 0 || functionCode > 0xFF) {
        return 0;
    }
    const auto code = static_cast<Byte>(functionCode);
    FrameBuffer frame{};
    AsciiBuffer ascii{};
    std::int32_t length =
        BuildRequest(frame, code, static_cast<Byte>(device), registerAddress, count, values);
    if (length <= 0) {
        return 0;
    }
    frame[static_cast<std::size_t>(length)] = LRC(frame, length);
    ++length;
    const std::int32_t characters = ConvertMessag(frame, ascii, length);
    if (characters == 0) {
        return 0;
    }
    for (std::int32_t i = 0; i < characters; ++i) {
        session.PutOneByte(ascii[static_cast<std::size_t>(i)]);
    }
    // Start from a clean buffer, so that a short or cut answer can never be completed by
    // the characters of the request sent from it.
    ascii.fill(0);
    if (ReceiveLine(session, ascii, ModBusDef::MAX_LNTH_ASCII, EmptyReads::InARow) == 0) {
        return 0;
    }
    return DecodeAnswer(ascii, frame, code, registerAddress, count, values);
}

} // namespace skz
