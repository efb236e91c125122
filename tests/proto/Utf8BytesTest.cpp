/*
 * Checks how bytes from outside become text that can be shown. Utf8Bytes is fed a byte at a time
 * and flushed at the end, with replacement characters for what is not valid UTF-8, while Quoted
 * takes a complete string and escapes what must not reach a terminal. Both are driven by tables of
 * input and expected text.
 */
#include "proto/text/Utf8Bytes.h"

#include "RowName.h"
#include "proto/text/EscapedText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

// What shows for the bytes fed one at a time, then the end of the wait.
std::string Shown(const std::string& bytes) {
    Utf8Bytes assembler;
    std::string shown;
    for (const char byte : bytes) {
        // Plain char may be signed, so the cast keeps bytes from 0x80 up in the range 128 to 255.
        shown += assembler.Take(static_cast<std::uint8_t>(byte));
    }
    return shown + assembler.Flush();
}

struct ShownRow {
    const char* name;
    std::string bytes;
    std::string shown;
};

// A valid start that is cut short gives one replacement for the bytes held so far: E2 82 before D0
// gives one. Where the second byte is already impossible, as in ED A0 80, the lead and the stray
// bytes after it give one each, three in all. The split literals keep letters such as a and b from
// being read as further digits of the hexadecimal escape.
std::vector<ShownRow> ShownRows() {
    const std::string R(REPLACEMENT_CHARACTER);
    return {
        {"ASCII", "Balance 12.50", "Balance 12.50"},
        {"two-byte Cyrillic", "Баланс", "Баланс"},
        {"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x93\xB1", "\xE2\x82\xAC\xF0\x9F\x93\xB1"},
        {"a lone continuation byte", "a\x80z", "a" + R + "z"},
        {"0xFF does not take the next two",
         "\xFF"
         "ab",
         R + "ab"},
        {"0xF8 does not take the next four",
         "\xF8"
         "abcd",
         R + "abcd"},
        {"an interrupted sequence, then ASCII", "\xD0z", R + "z"},
        {"an interrupted sequence, then a new one", "\xE2\x82\xD0\xB1", R + "\xD0\xB1"},
        {"overlong lead C0", "\xC0\xAF", R + R},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"incomplete at the end of the wait", "ok\xF0\x9F\x93", "ok" + R},
    };
}

class Utf8BytesShown : public testing::TestWithParam<ShownRow> {};

// The byte that breaks a sequence is examined afresh, so a letter or a new lead byte after a
// broken character is not lost.
TEST_P(Utf8BytesShown, EveryByteShowsAndNoneSwallowsTheNext) {
    EXPECT_EQ(Shown(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8BytesShown, testing::ValuesIn(ShownRows()), test::RowName{});

struct QuotedRow {
    const char* name;
    std::string text;
    std::string quoted;
};

class QuotedText : public testing::TestWithParam<QuotedRow> {};

TEST_P(QuotedText, OutsideTextIsSafeOnATerminalAndCyrillicStaysReadable) {
    EXPECT_EQ(Quoted(GetParam().text), GetParam().quoted);
}

// Line ends are written as \x0D and \x0A here, not as \r and \n. C2 9B is valid UTF-8 but encodes
// U+009B, a control that terminals may take as the start of a command, so validity alone does not
// let a character through. The surrounding quotes stay even for an empty text.
INSTANTIATE_TEST_SUITE_P(Texts, QuotedText,
                         testing::ValuesIn(std::vector<QuotedRow>{
                             {"plain", "TextRes.txt", "\"TextRes.txt\""},
                             {"Cyrillic", "Архив.txt", "\"Архив.txt\""},
                             {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                             {"escape sequence", "\x1b[2J", "\"\\x1B[2J\""},
                             {"line end and DEL", "a\r\n\x7f", "\"a\\x0D\\x0A\\x7F\""},
                             {"C1 control",
                              "\xc2\x9b"
                              "1m",
                              "\"\\xC2\\x9B1m\""},
                             {"invalid bytes", "\xff\xd0", "\"\\xFF\\xD0\""},
                             {"empty", "", "\"\""},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz
