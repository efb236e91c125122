#include "link/serial/ReceiveLine.h"

#include "proto/modbus/Message.h"

#include <algorithm>

namespace skz {

std::int32_t ReceiveLine(StationSession& session, std::span<Byte> buffer, std::int32_t limit,
                         EmptyReads counting) {
    const auto end =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(limit, 0)), buffer.size());
    std::size_t position = 0;
    std::int32_t emptyReads = 0;
    while (position < end) {
        if (session.GetOneByte(buffer[position]) != 0) {
            if (TestEndAscii(buffer, static_cast<std::int32_t>(position)) != 0) {
                break;
            }
            if (counting == EmptyReads::InARow) {
                emptyReads = 0;
            }
            ++position;
        } else {
            if (emptyReads > ModBusDef::MAXCNT) {
                break;
            }
            ++emptyReads;
        }
    }
    return static_cast<std::int32_t>(position);
}

} // namespace skz
