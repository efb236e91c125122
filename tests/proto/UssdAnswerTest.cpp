// The balance answer as the modem passes it on, byte by byte: what shows, where lines break,
// and when the answer is complete.

#include "proto/modem/UssdAnswer.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

// Keeps the answer object beside its text, so that a test can ask for its state after the last
// byte.
struct Shown {
    std::string text; // lines as the window shows them, '\n' between
    UssdAnswer answer;
};

// Plays the modem: feeds the bytes one at a time and collects what a window would show.
// firstLineBytes is the length already standing on the line where the answer begins, and it counts
// towards the first break.
Shown Feed(const std::string& bytes, std::size_t firstLineBytes = 0) {
    Shown shown{{}, UssdAnswer(firstLineBytes)};
    const auto add = [&shown](const UssdPiece& piece) {
        shown.text += piece.text;
        // The break comes after the piece's own text, so the character that fills the line still
        // belongs to it.
        if (piece.newLine) {
            shown.text += "\n" + std::string(USSD_NEXT_LINE_START);
        }
    };
    for (const char byte : bytes) {
        add(shown.answer.Take(static_cast<std::uint8_t>(byte)));
    }
    // Brings out a character that was still waiting for its remaining bytes when the input ended.
    add(shown.answer.Flush());
    return shown;
}

// 34 bytes already stand on the line and the 17 bytes up to the 1 make 51, the first count above
// 50, so the line closes there. Blanks are dropped before counting, which is why the break falls
// inside the number.
TEST(UssdAnswer, BlanksDroppedAndLinesBrokenAfterFiftyBytes) {
    const auto shown = Feed("\r\n+CUSD: 0,\"Balance 12.50 UAH, bonus 3.00 UAH\",15\r\n", 34);
    EXPECT_EQ(shown.text, "+CUSD:0,\"Balance1\n 2.50UAH,bonus3.00UAH\",15");
    EXPECT_TRUE(shown.answer.Answered());
    EXPECT_TRUE(shown.answer.Complete());
    EXPECT_EQ(shown.answer.ClosingLine(), "Команда выполнена.");
}

// Here 34 + 9 + 8 bytes make 51 after the fourth letter. With two-byte letters alone, 25 give
// exactly 50 and do not close the line yet; the 26th does.
TEST(UssdAnswer, ACyrillicCharacterIsNeverSplitAcrossLines) {
    const auto shown = Feed("+CUSD: 0,\"Баланс 12,50 грн\",15\r\n", 34);
    EXPECT_EQ(shown.text, "+CUSD:0,\"Бала\n нс12,50грн\",15");
    // From an empty line, two-byte letters: the line is closed after the 26th (52 bytes).
    const auto Letters = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "ж";
        }
        return text;
    };
    EXPECT_EQ(Feed(Letters(30)).text, Letters(26) + "\n " + Letters(4));
}

struct CompletionRow {
    const char* name;
    std::string bytes;
    bool complete;
    std::string lastLine; // blanks kept
};

class UssdCompletion : public testing::TestWithParam<CompletionRow> {};

// LastLine is compared with its blanks, although the shown text drops them: the two are kept
// separately, and a decoder needs the line as it was sent.
TEST_P(UssdCompletion, CompleteOnlyAtTheEndOfTheCusdLineOutsideItsQuotes) {
    const auto shown = Feed(GetParam().bytes);
    EXPECT_EQ(shown.answer.Complete(), GetParam().complete);
    EXPECT_EQ(shown.answer.LastLine(), GetParam().lastLine);
}

// A line end counts only outside the quotes, so a balance text of several lines does not end the
// wait early. The closing line end is not part of the kept line. In the overlong case the prefix
// takes 10 bytes, so MAX_USSD_KEPT_LINE - 10 of the 2000 letters remain.
INSTANTIATE_TEST_SUITE_P(
    Bytes, UssdCompletion,
    testing::ValuesIn(std::vector<CompletionRow>{
        {"the OK of the request alone", "\r\nOK\r\n", false, "OK"},
        {"the line still coming", "+CUSD: 0,\"Balance 1", false, "+CUSD: 0,\"Balance 1"},
        {"a line end inside the quotes", "+CUSD: 0,\"Balance\r\n12.50\"", false,
         "+CUSD: 0,\"Balance\r\n12.50\""},
        {"a line end inside the quotes, then the end", "+CUSD: 0,\"Balance\r\n12.50\",15\r\n", true,
         "+CUSD: 0,\"Balance\r\n12.50\",15"},
        {"an answer without text", "\r\n+CUSD: 4\r\n", true, "+CUSD: 4"},
        {"blanks before the line are not kept", "\r\n  +CUSD: 0,\"a b\",15\r\n", true,
         "+CUSD: 0,\"a b\",15"},
        {"lines after the complete line are not kept", "+CUSD: 0,\"a b\",15\r\nOK\r\n", true,
         "+CUSD: 0,\"a b\",15"},
        {"an overlong line is cut", "+CUSD: 0,\"" + std::string(2000, 'x'), false,
         "+CUSD: 0,\"" + std::string(MAX_USSD_KEPT_LINE - 10, 'x')},
    }),
    test::RowName{});

// Blanks, tabs and line ends do not count as an answer, so the closing words are those of a
// time-out.
TEST(UssdAnswer, NothingVisibleIsATimeOut) {
    const auto shown = Feed("\r\n \t\r\n");
    EXPECT_EQ(shown.text, "");
    EXPECT_FALSE(shown.answer.Answered());
    EXPECT_EQ(shown.answer.ClosingLine(), "время истекло.");
}

// D0 starts a two-byte character and is held back by Take; Flush shows it as one replacement
// character.
TEST(UssdAnswer, AnInterruptedCharacterStillShowsAtTheEnd) {
    EXPECT_EQ(Feed("ab\xD0").text, "ab" + std::string(REPLACEMENT_CHARACTER));
}

} // namespace
} // namespace skz
