#pragma once

// A sweep call's result in the sweep's words: its outcome's name, why a call did not
// succeed in a sentence, and the values as the rows carry them.

#include "station/call/SweepCall.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

struct SweepCallReport {
    std::string outcome;
    std::string problem; // why the outcome is not ok, in a sentence
    std::int64_t durationMs = 0;
    std::int32_t records = 0;
    std::int32_t rejected = 0;
    std::string clock;   // "set", "failed", or empty when not asked
    std::string clear;   // "cleared", why not, or empty when not asked
    std::string readEnd; // how the archive read ended (ReadEndName), empty without one
    // The station number then the live values; empty unless they were read.
    std::vector<std::string> values;
};

SweepCallReport WordedCall(const SweepCallResult& result);

} // namespace skz::cli
