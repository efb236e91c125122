#pragma once

// The archiving period known to be in force on the call now up: read from the station or
// written to it on this call. A read's records are stored with it only then; a period merely
// shown (3600 when it could not be read, a choice not yet written) says nothing of them.

#include <cstdint>
#include <optional>

namespace skz {

// The period was read from the station, or written to it, on the port now open.
void NotePeriodOfCall(std::int32_t seconds);
// The period noted on the port now open; none on a new call.
std::optional<std::int32_t> PeriodOfCall();

} // namespace skz
