// A window ended by an error says so instead of vanishing.

#include "gui/dialogs/WindowFailure.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace skz {
namespace {

TEST(WindowFailure, AnErrorThatEndsAWindowIsShownWithItsReason) {
    test::DialogsScript dialogs;
    // A body that returns normally gives true and shows no box.
    EXPECT_TRUE(RunTellingFailure([] {}));
    EXPECT_TRUE(dialogs->shown.empty());

    EXPECT_FALSE(RunTellingFailure([] { throw std::runtime_error("device disconnected"); }));
    // An int is not a std::exception and has no what() to quote, so the detail falls back to a
    // fixed sentence. This failure must be caught as well, not only standard exceptions.
    EXPECT_FALSE(RunTellingFailure([] { throw 42; }));
    ASSERT_EQ(dialogs->shown.size(), 2u);
    for (const test::ShownBox& box : dialogs->shown) {
        EXPECT_EQ(box.kind, test::ShownBox::Kind::Error);
        EXPECT_EQ(box.caption, "skz-remote");
        EXPECT_EQ(box.text, "Окно закрыто из-за ошибки.");
    }
    EXPECT_EQ(dialogs->shown[0].detail, "device disconnected");
    EXPECT_EQ(dialogs->shown[1].detail, "Причина неизвестна.");
}

} // namespace
} // namespace skz
