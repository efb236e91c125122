#pragma once

// One complete Modbus exchange with the station in a single blocking call.

#include "link/modbus/Exchange.h"
#include "link/session/StationSession.h"
#include "proto/modbus/ModBusDef.h"

#include <cstdint>

namespace skz {

// Builds, frames and sends the request, waits for the answer (up to the first CR LF, 250
// characters, or 302 empty reads in a row), then decodes and checks it. Input that arrived
// before the request is not discarded. The result is 1 for a valid, matching answer (reads
// fill values[0 .. count-1]) and 0 for anything else, with the fault: NotSent for a request
// refused before anything is sent, NoAnswer when nothing arrived, else the answer's rejection.
ExchangeResult CommandControlChecked(StationSession& session, std::int32_t device,
                                     std::int32_t functionCode, std::int32_t registerAddress,
                                     std::int32_t count, ValueArray values);

// CommandControlChecked's result alone: 1 or 0.
std::int32_t CommandControl(StationSession& session, std::int32_t device, std::int32_t functionCode,
                            std::int32_t registerAddress, std::int32_t count, ValueArray values);

} // namespace skz
