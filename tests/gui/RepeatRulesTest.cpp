// The windows' rules for repeating a failed station request, with scripted results and
// answers.

#include "gui/station/RepeatRules.h"

#include "RepeatRows.h"
#include "RowName.h"
#include "ScriptedDialogs.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

using namespace test;

// Runs `rule` with the results and answers of `row`; checks what it did.
template <typename Rule> void Check(const RepeatRow& row, const Rule& rule) {
    // With the answers used up, Ask returns false, so a row with fewer answers than questions ends
    // on No.
    DialogsScript dialogs;
    dialogs->answers = row.answers;
    std::size_t attempts = 0;
    // Each attempt takes the next scripted result. A rule that tries more often than the row
    // provides makes at() throw, so the test fails instead of reading past the end.
    const std::int32_t result = rule([&] { return row.results.at(attempts++); });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(attempts, row.attempts);
    // The rule has to ask exactly this many times. Failures it repeats silently show up in
    // attempts but not here.
    ASSERT_EQ(dialogs->shown.size(), row.questions);
    for (const auto& question : dialogs->shown) {
        EXPECT_EQ(question.caption, "Заголовок");
        EXPECT_EQ(question.text, "Неудача. Пвторить ?");
    }
}

class RepeatRulesAfterThreeFailures : public ::testing::TestWithParam<RepeatRow> {};

TEST_P(RepeatRulesAfterThreeFailures, EveryFurtherFailureAsksInABoxAtOnce) {
    Check(GetParam(), [](const StationRequest& request) {
        return RepeatAfterThreeFailures("Заголовок", request);
    });
}

INSTANTIATE_TEST_SUITE_P(Boxes, RepeatRulesAfterThreeFailures,
                         ::testing::ValuesIn(AfterThreeFailuresRows()), RowName{});

class RepeatRulesAskingEachFailure : public ::testing::TestWithParam<RepeatRow> {};

TEST_P(RepeatRulesAskingEachFailure, AsksInABox) {
    Check(GetParam(), [](const StationRequest& request) {
        return RepeatAskingEachFailure("Заголовок", request);
    });
}

INSTANTIATE_TEST_SUITE_P(Boxes, RepeatRulesAskingEachFailure,
                         ::testing::ValuesIn(AskingEachFailureRows()), RowName{});

// The suite above leaves the third argument at its default. Here OnRejected::End is passed, and
// the row's attempts and questions show where the request stopped.
TEST(RepeatRules, AskingEachFailureCanEndTheRequestAtARejectedAnswer) {
    Check(RejectedEndsRow(), [](const StationRequest& request) {
        return RepeatAskingEachFailure("Заголовок", request, OnRejected::End);
    });
}

} // namespace
} // namespace skz
