// The windows' rules for repeating a failed station request, with scripted results and
// answers.

#include "gui/station/RepeatRules.h"

#include "ScriptedDialogs.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

using namespace test;

struct Row {
    const char* name;
    std::vector<std::int32_t> results; // of the attempts, in order
    std::deque<bool> answers;          // to the repeat questions
    std::size_t attempts;
    std::size_t questions;
    std::int32_t result;
};

// Runs `rule` with the results and answers of `row`; checks what it did.
template <typename Rule> void Check(const Row& row, const Rule& rule) {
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
    const Row rows[] = {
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
    for (const Row& row : rows) {
        Check(row, [](const StationRequest& request) {
            return RepeatAfterThreeFailures("Заголовок", request);
        });
    }
}

TEST(RepeatRules, AskingEachFailure) {
    const Row rows[] = {
        {"success at once", {1}, {}, 1, 0, 1},
        {"every failure asks; No gives up", {-1}, {false}, 1, 1, GAVE_UP},
        {"Yes, and a further failure asks again", {-1, -1, 1}, {true, true}, 3, 2, 1},
        {"a rejected answer repeats without a question", {0, 1}, {}, 2, 0, 1},
    };
    for (const Row& row : rows) {
        Check(row, [](const StationRequest& request) {
            return RepeatAskingEachFailure("Заголовок", request);
        });
    }
    Check({"a rejected answer ends the request", {0}, {}, 1, 0, 1},
          [](const StationRequest& request) {
              return RepeatAskingEachFailure("Заголовок", request, OnRejected::End);
          });
}

} // namespace
} // namespace skz
