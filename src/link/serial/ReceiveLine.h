#pragma once

// The receive loop of the station exchanges: byte by byte with GetOneByte until a CR LF.

#include "link/session/StationSession.h"
#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <span>

namespace skz {

enum class EmptyReads {
    InARow,  // a received byte starts the count again
    InTotal, // the count runs over the whole answer
};

// Stores bytes from position 0 until the byte just stored ends a CR LF, `limit` positions
// (at most the buffer's size) are filled, or a read finds no byte after more than MAXCNT
// empty reads counted as `counting` says. Returns the position reached: on the LF when a
// line ended, else the number of bytes stored.
std::int32_t ReceiveLine(StationSession& session, std::span<Byte> buffer, std::int32_t limit,
                         EmptyReads counting);

} // namespace skz
