/*
 * Tabulates what a sweep does after a call: try again later, leave the station, or leave it to the
 * next sweep. AfterCall decides from the outcome, the number of the attempt, the retries allowed
 * and whether a retry is still possible. Only a failed connection or a missing answer leads to
 * another call in these rows.
 */
#include "cli/sweep/RetryRule.h"

#include "RowName.h"
#include "cli/sweep/SweepCallWords.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace skz::cli {
namespace {

struct RetryCase {
    const char* name;
    std::string_view outcome;
    // Counts from 1, while retries counts the calls after the first: with 2 retries attempt 2 may
    // be followed by another, attempt 3 may not.
    int attempt;
    int retries;
    bool mayRetry;
    NextCall next;
};

class RetryRule : public testing::TestWithParam<RetryCase> {};

TEST_P(RetryRule, SaysWhatFollowsACall) {
    const RetryCase& row = GetParam();
    // The five seconds are only the wait before a retry; the expected values do not depend on
    // them.
    const SweepRules rules{row.retries, std::chrono::seconds(5)};
    EXPECT_EQ(AfterCall(rules, row.outcome, row.attempt, row.mayRetry), row.next);
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, RetryRule,
    testing::ValuesIn(std::vector<RetryCase>{
        {"a busy dial on the first call", OUTCOME_NO_CONNECTION, 1, 2, true, NextCall::Later},
        {"a silent station on the first of two retries", OUTCOME_NO_ANSWER, 2, 2, true,
         NextCall::Later},
        {"a silent station on its last retry", OUTCOME_NO_ANSWER, 3, 2, true, NextCall::None},
        {"no retries given", OUTCOME_NO_CONNECTION, 1, 0, true, NextCall::None},
        {"a busy dial while the sweep stops", OUTCOME_NO_CONNECTION, 1, 2, false, NextCall::None},
        {"a call whose worker ended during it", OUTCOME_NO_ANSWER, 1, 2, false, NextCall::None},
        {"a call done", OUTCOME_OK, 1, 2, true, NextCall::None},
        {"a rejected answer", OUTCOME_REJECTED, 1, 2, true, NextCall::None},
        {"a file that could not be written", OUTCOME_FILE_FAILED, 1, 2, true, NextCall::None},
        {"a call broken off by a stop", OUTCOME_STOPPED, 1, 2, false, NextCall::NextSweep},
        {"a stop after the retries were spent", OUTCOME_STOPPED, 9, 2, false, NextCall::NextSweep},
    }),
    test::RowName{});

} // namespace
} // namespace skz::cli
