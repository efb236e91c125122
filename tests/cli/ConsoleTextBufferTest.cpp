// The console's writer: UTF-8 in whatever pieces the program writes it, UTF-16 out, a
// sequence cut between two writes completed by the next.

#include "cli/common/ConsoleTextBuffer.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

// What the console was given, piece by piece.
struct FakeConsole {
    std::vector<std::u16string> pieces;
    bool refuses = false;

    ConsoleTextBuffer::Sink Sink() {
        return [this](std::u16string_view text) {
            pieces.emplace_back(text);
            return !refuses;
        };
    }
    std::u16string Shown() const {
        std::u16string all;
        for (const auto& piece : pieces) {
            all += piece;
        }
        return all;
    }
};

struct ConsoleRow {
    const char* name;
    std::string bytes;
    std::u16string shown;
};

class ConsoleText : public testing::TestWithParam<ConsoleRow> {};

// The bytes written whole, one at a time, and cut in two at every place show the same text;
// no piece the console gets ends in the middle of a character.
TEST_P(ConsoleText, IsTheSameHoweverTheBytesAreCut) {
    const ConsoleRow& row = GetParam();
    std::vector<std::vector<std::string>> cuts = {{row.bytes}, {}};
    for (const char byte : row.bytes) {
        cuts[1].emplace_back(1, byte);
    }
    for (std::size_t at = 1; at < row.bytes.size(); ++at) {
        cuts.push_back({row.bytes.substr(0, at), row.bytes.substr(at)});
    }
    for (const auto& writes : cuts) {
        FakeConsole console;
        ConsoleTextBuffer buffer(console.Sink());
        std::ostream stream(&buffer);
        for (const auto& write : writes) {
            stream << write << std::flush;
        }
        EXPECT_TRUE(stream.good());
        EXPECT_EQ(console.Shown(), row.shown) << writes.size() << " writes";
        for (const auto& piece : console.pieces) {
            EXPECT_FALSE(piece.back() >= 0xD800 && piece.back() <= 0xDBFF) << "half a pair";
        }
    }
}

// "|" after an escape: a hexadecimal digit would join it.
INSTANTIATE_TEST_SUITE_P(
    Writes, ConsoleText,
    testing::ValuesIn(std::vector<ConsoleRow>{
        {"ascii", "live 48.00 V\r\n", u"live 48.00 V\r\n"},
        {"russian", "Вкл. Защ.потенциал = 1,20 V\r\n", u"Вкл. Защ.потенциал = 1,20 V\r\n"},
        {"three bytes", "0,35 кВт·ч → 10,05", u"0,35 кВт·ч → 10,05"},
        {"four bytes", "a\xF0\x9F\x93\x9E|", u"a\U0001F4DE|"},
        {"a byte that begins nothing", "a\xFF|", u"a\uFFFD|"},
        {"a sequence broken off", "\xD0|\xE2\x86|", u"\uFFFD|\uFFFD|"},
        {"an overlong form", "\xC0\x80|\xE0\x9F\xBF|", u"\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD|"},
        {"a surrogate", "\xED\xA0\x80|", u"\uFFFD\uFFFD\uFFFD|"},
        {"past U+10FFFF", "\xF4\x90\x80\x80|", u"\uFFFD\uFFFD\uFFFD\uFFFD|"},
        {"the last of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         u"\x7F\u07FF\uFFFF\U0010FFFF"},
    }),
    test::RowName{});

TEST(ConsoleTextRefused, FailsTheStream) {
    FakeConsole console;
    console.refuses = true;
    ConsoleTextBuffer buffer(console.Sink());
    std::ostream stream(&buffer);
    stream << "Отчёт" << std::flush;
    EXPECT_FALSE(stream.good());
}

} // namespace
} // namespace skz::cli
