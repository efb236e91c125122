/*
 * Sorts the end of a call into final, later or next sweep; a stop is tested first, so it holds
 * even when no retry is allowed.
 */
#include "cli/sweep/RetryRule.h"

#include "cli/sweep/SweepCallWords.h"

namespace skz::cli {

bool WorthRetrying(std::string_view outcome) {
    return outcome == OUTCOME_NO_CONNECTION || outcome == OUTCOME_NO_ANSWER;
}

NextCall AfterCall(const SweepRules& rules, std::string_view outcome, int attempt, bool mayRetry) {
    if (outcome == OUTCOME_STOPPED) {
        return NextCall::NextSweep;
    }
    // With 2 retries, attempts 1 and 2 may be followed by another call, and attempt 3 is final.
    if (mayRetry && WorthRetrying(outcome) && attempt <= rules.retries) {
        return NextCall::Later;
    }
    return NextCall::None;
}

} // namespace skz::cli
