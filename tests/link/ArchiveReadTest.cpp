/*
 * Checks which bytes the archive commands put on the line and how the answer to the clear command
 * is judged. The answers are arranged on an in-memory line before the call under test. Counting
 * the reads that timed out shows whether a call stopped at its length limit or at its limit of
 * empty reads.
 */
#include "link/archive/ArchiveRead.h"

#include "RowName.h"
#include "proto/archive/ArchiveCommands.h"
#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;

TEST(ArchiveCommandsOnTheLine, EachKindPutsExactlyItsLine) {
    MemoryPort port;
    port.Open();
    std::array<Byte, 129> Msg{};
    EXPECT_EQ(SendArchCommand(port.session(), Msg, ALL_HISTORY), 8);
    EXPECT_EQ(port.line().Written(), "history\r\n");
    // A kind that is not known returns 0 and adds nothing, so the line still holds the first
    // command alone.
    EXPECT_EQ(SendArchCommand(port.session(), Msg, 2), 0);
    EXPECT_EQ(port.line().Written(), "history\r\n");
}

struct ClearAnswer {
    const char* name;
    std::string answer;
    // What HistoryMsg returns: 1 when the echo stands anywhere in the answer, 0 for the other
    // answers.
    std::int32_t echoed;
};

class HistoryMsgClear : public testing::TestWithParam<ClearAnswer> {};

TEST_P(HistoryMsgClear, TheClearCommandAndItsEcho) {
    const auto& [name, answer, echoed] = GetParam();
    MemoryPort port;
    LineAnswerer station(port.line(), {answer});
    port.Open();
    EXPECT_EQ(HistoryMsg(port.session(), CLR_ARCH), echoed);
    EXPECT_EQ(port.line().Written(), "history --cleare\r\n");
    EXPECT_EQ(port.line().Written().size(), 18u);
}

INSTANTIATE_TEST_SUITE_P(Answers, HistoryMsgClear,
                         testing::ValuesIn(std::vector<ClearAnswer>{
                             {"the echo", "history --cleare\r\n", 1},
                             {"an empty line", "\r\n", 0},
                             {"another text", "Archive cleared\r\n", 0},
                             {"the echo inside a line", "> history --cleare done\r\n", 1},
                         }),
                         RowName{});

TEST(HistoryMsg, OtherKindsSendNothing) {
    MemoryPort port;
    port.Open();
    EXPECT_EQ(HistoryMsg(port.session(), ALL_HISTORY + 1), 0);
    EXPECT_EQ(HistoryMsg(port.session(), 0), 0);
    EXPECT_EQ(port.line().Written(), "");
}

TEST(FindeClrArchAns, SilenceEndsAfter302EmptyReads) {
    MemoryPort port;
    port.Open();
    // Silence gives the same 0 as a wrong answer.
    EXPECT_EQ(HistoryMsg(port.session(), CLR_ARCH), 0);
    EXPECT_EQ(port.line().TimedOutWaits(), 302);
}

// Received characters do not start the empty-read count again: a station that trickles
// its answer is given 302 empty reads in all.
TEST(FindeClrArchAns, EmptyReadsCountOverTheWholeAnswer) {
    MemoryPort port;
    const std::string trickle = "history --cleare";
    // Sixteen characters 250 ms apart, the first at 250 ms and the last at 4000 ms; the line end
    // is due at 4250 ms.
    for (std::size_t i = 0; i < trickle.size(); ++i) {
        port.line().Send(trickle.substr(i, 1), std::chrono::milliseconds(250 * (i + 1)));
    }
    port.line().Send("\r\n", 250ms * (trickle.size() + 1));
    port.Open();
    std::array<Byte, 256> Msg{};
    CreateMsgRqstArch(Msg, CLR_ARCH);
    EXPECT_EQ(FindeClrArchAns(port.session(), Msg), 1)
        << "the echo was complete before the count ran out";
    EXPECT_EQ(port.line().TimedOutWaits(), 302);
}

TEST(FindeClrArchAns, ALongAnswerIsCutAt250Characters) {
    MemoryPort port;
    // The dots use up the limit, so the echo behind them is not seen. The text is already waiting,
    // so no read comes back empty.
    port.line().Send(std::string(250, '.') + "history --cleare\r\n");
    port.Open();
    std::array<Byte, 256> Msg{};
    CreateMsgRqstArch(Msg, CLR_ARCH);
    EXPECT_EQ(FindeClrArchAns(port.session(), Msg), 0);
    EXPECT_EQ(port.line().TimedOutWaits(), 0);

    MemoryPort edge;
    // 244 dots and the seven letters of "history" are 251 characters; that word passes as the echo
    // without "--cleare" or a line end.
    edge.line().Send(std::string(244, '.') + "histor" + "y");
    edge.Open();
    EXPECT_EQ(FindeClrArchAns(edge.session(), Msg), 1);
}

} // namespace
} // namespace skz
