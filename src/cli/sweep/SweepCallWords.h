#pragma once

// A sweep call's result in the sweep's words: the outcome names of its rows, why a call did
// not succeed in a sentence, and the values as the rows carry them.

#include "station/call/SweepCall.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

// The outcomes of a call, as the sweep's rows name them.
inline constexpr std::string_view OUTCOME_OK = "ok";
inline constexpr std::string_view OUTCOME_NO_CONNECTION = "no-connection";
inline constexpr std::string_view OUTCOME_NO_ANSWER = "no-answer";
inline constexpr std::string_view OUTCOME_REJECTED = "rejected";
inline constexpr std::string_view OUTCOME_FILE_FAILED = "file-failed";
inline constexpr std::string_view OUTCOME_STOPPED = "stopped";
// The modem's port could not be opened: nothing was dialled. Never in a row: the sweep
// leaves the modem out and the station waits for another.
inline constexpr std::string_view OUTCOME_PORT_FAILED = "port-failed";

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
