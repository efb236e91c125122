#pragma once

// The simulator's time: the monotonic clock (CLOCK_MONOTONIC on Linux), in nanoseconds.
// The logic never reads the clock itself; every call is handed its "now".

#include <chrono>

namespace skz::sim {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Nanoseconds = std::chrono::nanoseconds;
using Milliseconds = std::chrono::milliseconds;

} // namespace skz::sim
