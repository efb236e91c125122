#pragma once

// The cases of the repeat rules, shared by the tests of the rules themselves (a scripted
// question) and of the windows' wrappers (a scripted Yes/No box): the results of the
// attempts, the answers to the questions, and what the rule must do with them.

#include "proto/station/RepeatRules.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace skz::test {

struct RepeatRow {
    const char* name;
    std::vector<std::int32_t> results; // of the attempts, in order
    std::deque<bool> answers;          // to the repeat questions
    std::size_t attempts;
    std::size_t questions;
    std::int32_t result;
};

// RepeatAfterThreeFailures: failures repeat silently, from the third on each asks.
inline std::vector<RepeatRow> AfterThreeFailuresRows() {
    return {
        {"success at once", {1}, {}, 1, 0, 1},
        {"two silent failures, then success", {-1, -1, 1}, {}, 3, 0, 1},
        {"a rejected answer repeats without a question", {0, 0, 1}, {}, 3, 0, 1},
        {"the third failure asks; No gives up", {-1, -1, -1}, {false}, 3, 1, GAVE_UP},
        {"Yes, and a further failure asks again at once",
         {-1, -1, -1, -1},
         {true, false},
         4,
         2,
         GAVE_UP},
        {"Yes, then success", {-1, -1, -1, 1}, {true}, 4, 1, 1},
    };
}

// RepeatAskingEachFailure: every failure asks; a rejected answer repeats at once.
inline std::vector<RepeatRow> AskingEachFailureRows() {
    return {
        {"success at once", {1}, {}, 1, 0, 1},
        {"every failure asks; No gives up", {-1}, {false}, 1, 1, GAVE_UP},
        {"Yes, and a further failure asks again", {-1, -1, 1}, {true, true}, 3, 2, 1},
        {"a rejected answer repeats without a question", {0, 1}, {}, 2, 0, 1},
        {"two rejected answers repeat without a question", {0, 0, 1}, {}, 3, 0, 1},
    };
}

// RepeatAskingEachFailure with OnRejected::End.
inline RepeatRow RejectedEndsRow() {
    return {"a rejected answer ends the request", {0}, {}, 1, 0, 1};
}

} // namespace skz::test
