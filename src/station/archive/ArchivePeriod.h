#pragma once

// The station's archiving period (holding register PERIOD_ARCHREFRESH, in seconds): read
// before an archive read so that the history knows the step of the records, written when
// the user sets it. Every failed exchange asks whether to try again; a rejected answer is
// repeated at once. A period read or written is noted as the period of the call.

#include "link/session/StationSession.h"
#include "proto/station/RepeatRules.h"

#include <cstdint>
#include <optional>

namespace skz {

// The period the station holds; none when the user gave up.
std::optional<std::int32_t> ReadArchivePeriod(StationSession& session, const AskRepeat& repeat);

// True when the station took `seconds`.
bool WriteArchivePeriod(StationSession& session, std::int32_t seconds, const AskRepeat& repeat);

} // namespace skz
