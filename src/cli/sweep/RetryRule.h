#pragma once

// The sweep's one rule for calling a station again, for the queue of a stations file and
// the queue shared through the history alike: a call that was busy, did not connect or
// whose station went silent is called again `retryAfter` later, until the station has had
// 1 + `retries` calls; a call broken off by a stop leaves the station to the next sweep.

#include "cli/sweep/SweepDefaults.h"

#include <chrono>
#include <string_view>

namespace skz::cli {

struct SweepRules {
    int retries = DEFAULT_RETRIES;
    std::chrono::milliseconds retryAfter{DEFAULT_RETRY_AFTER};
};

// What follows the end of a station's call.
enum class NextCall {
    None,      // the station's result is final
    Later,     // the station is called again once `retryAfter` has passed
    NextSweep, // the call was broken off by a stop: the station is due at once for the next
               // sweep (a shared queue's round keeps it; a stations file starts over anyway)
};

// Whether the outcome is worth calling again later: the line was busy, the call did not
// connect, or the station went silent (the call broke off).
bool WorthRetrying(std::string_view outcome);

// After the station's `attempt`-th call (counted from 1) ended in `outcome`. `mayRetry` is
// false when the sweep is stopping or the call's end is unknown (its worker ended during
// it): then no call follows in this sweep.
NextCall AfterCall(const SweepRules& rules, std::string_view outcome, int attempt, bool mayRetry);

} // namespace skz::cli
