#pragma once

// The sweep's options when none is given, for the sweep itself and for its help text.

#include <chrono>

namespace skz::cli {

// --retries: calls again after the first.
inline constexpr int DEFAULT_RETRIES = 2;
// --retry-after: the wait before a station is called again.
inline constexpr std::chrono::seconds DEFAULT_RETRY_AFTER{300};
// --lease: how long a claim on a shared queue's station holds without renewal.
inline constexpr std::chrono::seconds DEFAULT_LEASE{180};
// --new-round-after: how long after the last round opened a sweep may open a new one.
inline constexpr std::chrono::hours DEFAULT_NEW_ROUND_AFTER{12};

} // namespace skz::cli
