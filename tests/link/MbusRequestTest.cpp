#include "link/modbus/MbusRequest.h"

#include "station-sim/AnswerFrame.h"
#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

const std::string kReadBlock = ":0A0300010005ED\r\n";
const std::string kBlockAnswer = ":0A030AF13012C00096007801F4F3\r\n";
const std::string kPeriod600 = ":0A0302025897\r\n";
const std::string kWriteTask500 = ":0A06000501F4F6\r\n";

// A register answer frame with any function code, as the station streams its archive.
std::string RecordFrame(Byte functionCode, std::int32_t first, std::int32_t registers = 32) {
    FrameBuffer frame{};
    frame[0] = 10;
    frame[1] = functionCode;
    frame[2] = static_cast<Byte>(2 * registers);
    for (std::int32_t i = 0; i < registers; ++i) {
        frame[static_cast<std::size_t>(3 + 2 * i)] = 0;
        frame[static_cast<std::size_t>(4 + 2 * i)] = static_cast<Byte>(first + i);
    }
    return sim::AsciiFrame(frame, 3 + 2 * registers, false);
}

struct Request : ::testing::Test {
    MemoryPort port;
    std::vector<std::int32_t> values = std::vector<std::int32_t>(40, -1);

    std::int32_t ReadBlock() { return RunRequest(10, HOLDING_REG_READ, 1, 5, values); }
};

TEST_F(Request, ReadsABlockOfRegisters) {
    LineAnswerer station(port.line(), {kBlockAnswer});
    port.Open();
    EXPECT_EQ(ReadBlock(), 1);
    EXPECT_EQ(port.line().Written(), kReadBlock);
    EXPECT_EQ(std::vector(values.begin(), values.begin() + 6),
              (std::vector<std::int32_t>{0xF130, 4800, 150, 120, 500, -1}));
}

TEST_F(Request, WritesOneRegisterAndLeavesTheValues) {
    LineAnswerer station(port.line(), {kWriteTask500});
    port.Open();
    values[0] = 500;
    EXPECT_EQ(RunRequest(10, HOLDING_REG_WRITE, 5, 1, values), 1);
    EXPECT_EQ(port.line().Written(), kWriteTask500);
    EXPECT_EQ(values[0], 500);
}

TEST_F(Request, SilenceEndsAtThe201stEmptyReadInARow) {
    port.Open();
    // A write reads nothing before its request, so every wait belongs to the receive step.
    values[0] = 500;
    EXPECT_EQ(RunRequest(10, HOLDING_REG_WRITE, 5, 1, values), -1);
    EXPECT_EQ(port.line().TimedOutWaits(), 201);
    EXPECT_EQ(port.line().Now(), 201 * 10ms);
}

TEST_F(Request, TheSilenceCountStartsAgainWithEveryCharacter) {
    for (std::size_t i = 0; i < kPeriod600.size(); ++i) {
        port.line().Send(kPeriod600.substr(i, 1), std::chrono::milliseconds(1990 * (i + 1)));
    }
    port.Open();
    EXPECT_EQ(RunRequest(10, HOLDING_REG_READ, 41, 1, values), 1);
    EXPECT_EQ(values[0], 600);
}

TEST_F(Request, RejectedAnswersGiveZeroAndLeaveTheValues) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"bad LRC", ":0A0302025898\r\n"},
        {"exception", ":0A830271\r\n"},
        {"modem message", "NO CARRIER\r\n"},
        {"another register count", ":0A030400010002EC\r\n"},
        {"256 characters without a line end", std::string(300, 'A')},
    };
    for (const auto& [name, answer] : cases) {
        MemoryPort fresh;
        LineAnswerer station(fresh.line(), {answer});
        fresh.Open();
        std::vector<std::int32_t> untouched(3, -1);
        EXPECT_EQ(RunRequest(10, HOLDING_REG_READ, 41, 1, untouched), 0) << name;
        EXPECT_EQ(untouched, std::vector<std::int32_t>(3, -1)) << name;
    }
}

TEST_F(Request, RequestsThatCannotPassTheBuffersSendNothing) {
    struct Case {
        const char* name;
        std::int32_t code;
        std::int32_t count;
    };
    const std::vector<Case> cases = {
        {"write of 128 registers", HOLDING_REG_WRITE_MP, 128},
        {"write of 60 registers: too long once framed", HOLDING_REG_WRITE_MP, 60},
        {"write of 945 coils", OUT_BIT_WRITE_MP, 945},
        {"read of 257 registers", HOLDING_REG_READ, 257},
        {"negative count", HOLDING_REG_READ, -1},
        {"unsupported function code", 7, 1},
        {"more values than were given", HOLDING_REG_READ, 41},
    };
    port.Open();
    std::vector<std::int32_t> many(1000, 1);
    for (const auto& [name, code, count] : cases) {
        auto& given = std::string_view(name).starts_with("more") ? values : many;
        EXPECT_EQ(RunRequest(10, code, 1, count, given), -1) << name;
    }
    EXPECT_EQ(port.line().Written(), "");
}

TEST_F(Request, PendingInputIsDroppedBeforeRegisterReadsOnly) {
    port.line().Send(kPeriod600);
    port.Open();
    // A write does not drop it: the stale answer echoes nothing it asked for.
    values[0] = 500;
    EXPECT_EQ(RunRequest(10, HOLDING_REG_WRITE, 5, 1, values), 0);

    port.line().Send(":0A0302000A"
                     "E7\r\n");
    LineAnswerer station(port.line(), {kPeriod600});
    EXPECT_EQ(RunRequest(10, HOLDING_REG_READ, 41, 1, values), 1);
    EXPECT_EQ(values[0], 600) << "the stale answer (10) must have been dropped";
}

TEST_F(Request, AnswerOnlyModeSendsNothingAndTakesAnyFunctionCode) {
    port.line().Send(RecordFrame(0x10, 1) + RecordFrame(0x03, 100));
    port.Open();
    EXPECT_EQ(RunRequest(10, ANSW_ONLY, 0, 32, values), 1);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[31], 32);
    // The second frame came in the same burst and waited in the buffer.
    EXPECT_EQ(RunRequest(10, ANSW_ONLY, 0, 32, values), 1);
    EXPECT_EQ(values[0], 100);
    EXPECT_EQ(port.line().Written(), "");

    port.line().Send(RecordFrame(0x03, 1, 31));
    EXPECT_EQ(RunRequest(10, ANSW_ONLY, 0, 32, values), 0) << "a byte count other than 64";
}

TEST_F(Request, AReceiveTickTakesEverythingWaitingUpToTheLineEnd) {
    port.Open();
    port.line().Send(kBlockAnswer.substr(0, 10), 30ms);
    port.line().Send(kBlockAnswer.substr(10), 60ms);
    RequestRunner runner;
    ASSERT_TRUE(runner.Start(10, HOLDING_REG_WRITE, 5, 1, values));
    std::vector<std::int32_t> progress;
    int receiveTicks = 0;
    while (!runner.Ended()) {
        receiveTicks += ReqState.StatusReq == RequestStatus::RECEIVE ? 1 : 0;
        runner.Step();
        progress.push_back(runner.Progress());
    }
    // Each burst comes after two empty reads, and every empty read is a tick of its own:
    // two ticks of silence, then one that takes the whole burst, twice.
    EXPECT_EQ(receiveTicks, 6);
    EXPECT_EQ(progress[1], 10);
    EXPECT_EQ(progress[2], 20);
    // Two empty reads and ten characters, 10 a read: 20 up to 100, then 0, 10, 20, 30.
    EXPECT_EQ(progress[3], 30);
}

TEST_F(Request, EveryEmptyReadEndsItsTickAndTheSilenceCountsAcrossTicks) {
    port.Open();
    RequestRunner runner;
    ASSERT_TRUE(runner.Start(10, HOLDING_REG_WRITE, 5, 1, values));
    while (ReqState.StatusReq != RequestStatus::RECEIVE) {
        runner.Step();
    }
    struct Row {
        const char* name;
        int ticks;
        int emptyReadsAfter;
        bool ended;
    };
    // Cumulative: each row steps `ticks` more ticks from where the one before stopped.
    const Row rows[] = {
        {"one tick, one read", 1, 1, false},
        {"a silence just short of the time-out", 199, 200, false},
        {"the 201st empty read fails", 1, 201, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < row.ticks; ++i) {
            runner.Step();
        }
        EXPECT_EQ(port.line().TimedOutWaits(), row.emptyReadsAfter);
        EXPECT_EQ(runner.Ended(), row.ended);
    }
    EXPECT_EQ(runner.Finish(values), -1);
}

TEST_F(Request, EscapeBetweenTwoEmptyReadsEndsTheWaitAtOnce) {
    port.Open();
    RequestRunner runner;
    ASSERT_TRUE(runner.Start(10, ANSW_ONLY, 0, 32, values));
    for (int tick = 0; tick < 5; ++tick) {
        runner.Step();
    }
    const int readsBefore = port.line().TimedOutWaits();
    runner.Cancel();
    runner.Step();
    EXPECT_TRUE(runner.Ended());
    EXPECT_EQ(port.line().TimedOutWaits(), readsBefore) << "no read after the key";
    EXPECT_EQ(runner.Finish(values), -1);
}

TEST_F(Request, EscapeEndsTheRequestWithMinusOneAndLeavesTheValues) {
    port.Open();
    RequestRunner runner;
    ASSERT_TRUE(runner.Start(10, HOLDING_REG_READ, 1, 5, values));
    runner.Step();
    runner.Step();
    runner.Cancel();
    EXPECT_TRUE(runner.Ended());
    EXPECT_TRUE(runner.Cancelled());
    port.line().Send(kBlockAnswer);
    EXPECT_EQ(runner.Finish(values), -1);
    EXPECT_EQ(values, std::vector<std::int32_t>(40, -1));
}

TEST_F(Request, OnlyOneRequestAtATime) {
    port.Open();
    RequestRunner first;
    ASSERT_TRUE(first.Start(10, HOLDING_REG_READ, 1, 5, values));
    first.Step();
    const auto running = ReqState;
    EXPECT_EQ(ReadBlock(), -1);
    EXPECT_EQ(ReqState.CommandRq, running.CommandRq);
    EXPECT_EQ(ReqState.StatusReq, running.StatusReq);
    EXPECT_EQ(port.line().Written(), "") << "the second request must not touch the port";
    first.Cancel();
    first.Finish(values);

    LineAnswerer station(port.line(), {kBlockAnswer});
    EXPECT_EQ(ReadBlock(), 1) << "the state is free again";
}

} // namespace
} // namespace skz
