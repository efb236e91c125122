// The windows' rules for repeating a failed station request, with scripted results and
// answers.

#include "gui/station/RepeatRules.h"

#include "RepeatRows.h"
#include "ScriptedDialogs.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

using namespace test;

// Runs `rule` with the results and answers of `row`; checks what it did.
template <typename Rule> void Check(const RepeatRow& row, const Rule& rule) {
    SCOPED_TRACE(row.name);
    DialogsScript dialogs;
    dialogs->answers = row.answers;
    std::size_t attempts = 0;
    const std::int32_t result = rule([&] { return row.results.at(attempts++); });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(attempts, row.attempts);
    ASSERT_EQ(dialogs->shown.size(), row.questions);
    for (const auto& question : dialogs->shown) {
        EXPECT_EQ(question.caption, "Заголовок");
        EXPECT_EQ(question.text, "Неудача. Пвторить ?");
    }
}

TEST(RepeatRules, AfterThreeFailuresEveryFurtherFailureAsksAtOnce) {
    for (const RepeatRow& row : AfterThreeFailuresRows()) {
        Check(row, [](const StationRequest& request) {
            return RepeatAfterThreeFailures("Заголовок", request);
        });
    }
}

TEST(RepeatRules, AskingEachFailure) {
    for (const RepeatRow& row : AskingEachFailureRows()) {
        Check(row, [](const StationRequest& request) {
            return RepeatAskingEachFailure("Заголовок", request);
        });
    }
    Check(RejectedEndsRow(), [](const StationRequest& request) {
        return RepeatAskingEachFailure("Заголовок", request, OnRejected::End);
    });
}

} // namespace
} // namespace skz
