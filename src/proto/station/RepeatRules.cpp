/*
 * Loops that call a station request until it succeeds or the user gives up, and a function that
 * folds several write results into the one result such a loop acts on.
 */
#include "proto/station/RepeatRules.h"

namespace skz {

namespace {

constexpr int SILENT_FAILURES = 2;

} // namespace

std::int32_t RepeatAfterThreeFailures(const StationRequest& request, const AskRepeat& repeat) {
    int failures = 0;
    std::int32_t result = 0;
    do {
        result = request();
        if (result < 0 && ++failures > SILENT_FAILURES) {
            // A yes becomes 0 to keep the loop running; the failure count is not reset, so the
            // next failure asks again.
            result = repeat() ? 0 : GAVE_UP;
        }
    } while (result <= 0);
    return result;
}

std::int32_t RepeatAskingEachFailure(const StationRequest& attempt, const AskRepeat& repeat,
                                     OnRejected rejected) {
    while (true) {
        const std::int32_t result = attempt();
        if (result == 1 || (result == 0 && rejected == OnRejected::End)) {
            return 1;
        }
        if (result < 0 && !repeat()) {
            return GAVE_UP;
        }
    }
}

std::int32_t AttemptResult(std::span<const std::int32_t> results) {
    // With no results at all the attempt counts as accepted.
    std::int32_t summary = 1;
    for (const std::int32_t result : results) {
        if (result < 0) {
            return -1;
        }
        if (result != 1) {
            summary = 0;
        }
    }
    return summary;
}

} // namespace skz
