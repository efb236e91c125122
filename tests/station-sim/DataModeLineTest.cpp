/*
 * Checks how single received bytes are assembled into lines and sorted into frames, which start at
 * a colon, and console lines. The assembler keeps state between bytes and hands out a line only
 * with the byte that completes it. A frame keeps its colon and CR LF, while a console line comes
 * without its line end.
 */
#include "station-sim/DataModeLine.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::sim {
namespace {

using namespace std::string_literals;
using Kind = DataLine::Kind;

// Uses a fresh assembler for each call, so a table row must hold its whole input; an unfinished
// tail yields nothing.
std::vector<DataLine> Feed(std::string_view input) {
    DataModeLine assembler;
    std::vector<DataLine> lines;
    for (const char c : input) {
        if (auto line = assembler.Receive(static_cast<Byte>(c))) {
            lines.push_back(std::move(*line));
        }
    }
    return lines;
}

struct Case {
    const char* name;
    std::string input;
    std::vector<std::pair<Kind, std::string>> expected;
};

class DataModeLineSplit : public testing::TestWithParam<Case> {};

TEST_P(DataModeLineSplit, FramesFromConsoleLines) {
    const Case& c = GetParam();
    const auto lines = Feed(c.input);
    // Stops the test on a count mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(lines.size(), c.expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].kind, c.expected[i].first);
        EXPECT_EQ(lines[i].text, c.expected[i].second);
    }
}

// Inputs with NUL bytes need the s suffix: built from a plain literal, the string would end at the
// first NUL. The 300-character rows overrun the buffer, and the line after each shows that
// assembly recovers at the next line end.
INSTANTIATE_TEST_SUITE_P(
    DataModeLine, DataModeLineSplit,
    testing::ValuesIn(std::vector<Case>{
        {"frame", ":0A0300010005ED\r\n", {{Kind::Frame, ":0A0300010005ED\r\n"}}},
        {"junk ahead of the colon is skipped",
         "xyz:0A0300010005ED\r\n",
         {{Kind::Frame, ":0A0300010005ED\r\n"}}},
        {"console line with CR LF", "history\r\n", {{Kind::Console, "history"}}},
        {"console line with LF alone", "history\n", {{Kind::Console, "history"}}},
        {"NUL bytes are dropped",
         "\0his\0tory --cleare\r\n\0"s,
         {{Kind::Console, "history --cleare"}}},
        {"station notice twice",
         "DISCONNECT\r\n\0DISCONNECT\r\n\0"s,
         {{Kind::Console, "DISCONNECT"}, {Kind::Console, "DISCONNECT"}}},
        {"no line end, no line", "history", {}},
        {"a line longer than the buffer is dropped, the next one is not",
         std::string(300, 'h') + "\r\n:0A\r\n",
         {{Kind::Frame, ":0A\r\n"}}},
        {"a frame longer than the buffer is dropped",
         ":" + std::string(300, '0') + "\r\nhistory\r\n",
         {{Kind::Console, "history"}}},
    }),
    test::RowName{});

TEST(DataModeLine, ClearForgetsAHalfReceivedLine) {
    DataModeLine assembler;
    for (const char c : std::string(":0A03")) {
        assembler.Receive(static_cast<Byte>(c));
    }
    // Without this call the kept ":0A03" would stand in front of "history" and the result would
    // not be a plain console line.
    assembler.Clear();
    std::optional<DataLine> line;
    for (const char c : std::string("history\r\n")) {
        // Each byte overwrites the result, so the value left is the one returned for the final LF.
        line = assembler.Receive(static_cast<Byte>(c));
    }
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->kind, Kind::Console);
    EXPECT_EQ(line->text, "history");
}

} // namespace
} // namespace skz::sim
