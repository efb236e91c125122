#pragma once

// The windows' one station line: every window speaks to the station through it, one
// connection cycle after another.

#include "link/session/StationSession.h"

namespace skz {

StationSession& WindowSession();

} // namespace skz
