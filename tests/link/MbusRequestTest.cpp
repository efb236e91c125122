/*
 * Runs Modbus ASCII requests against a line in memory and checks the result, the values, the bytes
 * sent and the simulated time. RunRequest and RunCheckedRequest carry a request through in one
 * call, while RequestRunner does it in ticks: Start, Step until Ended, then Finish for the result.
 * A result of 1 is an accepted answer, 0 a rejected one, and -1 a request that was not sent, got
 * no answer or was cancelled. The request state lives in the session, so a second runner on the
 * same session is refused while the first one holds it.
 */
#include "link/modbus/MbusRequest.h"

#include "GoldenFrames.h"
#include "RowName.h"
#include "station-sim/AnswerFrame.h"
#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

// Device 10, function 3, first register 1, count 5, then the LRC: the bytes add up to 0x13, and
// 0x100 - 0x13 = 0xED.
const std::string kReadBlock = ":0A0300010005ED\r\n";
// Byte count 0x0A is five registers of two bytes: F130, 12C0 = 4800, 0096 = 150, 0078 = 120 and
// 01F4 = 500.
const std::string kBlockAnswer = ":0A030AF13012C00096007801F4F3\r\n";
// One register, 0x0258 = 600.
const std::string kPeriod600 = ":0A0302025897\r\n";
// Writes 0x01F4 = 500 to register 5. A station confirms such a write by echoing the frame, so the
// same text serves as request and answer.
const std::string kWriteTask500 = ":0A06000501F4F6\r\n";

// A register answer frame with any function code, as the station streams its archive.
std::string RecordFrame(Byte functionCode, std::int32_t first, std::int32_t registers = 32) {
    FrameBuffer frame{};
    frame[0] = 10;
    frame[1] = functionCode;
    frame[2] = static_cast<Byte>(2 * registers);
    // Two bytes a register, so the default of 32 registers gives a byte count of 64.
    for (std::int32_t i = 0; i < registers; ++i) {
        frame[static_cast<std::size_t>(3 + 2 * i)] = 0;
        // Only the low byte is filled, so first + registers - 1 has to stay within 255: a frame
        // from 100 with 32 registers ends at 131.
        frame[static_cast<std::size_t>(4 + 2 * i)] = static_cast<Byte>(first + i);
    }
    return sim::AsciiFrame(frame, 3 + 2 * registers, false);
}

struct Request : ::testing::Test {
    MemoryPort port;
    // Register values come back unsigned, 0xFFFE as 65534, so a -1 still in place shows that
    // nothing was written there.
    std::vector<std::int32_t> values = std::vector<std::int32_t>(40, -1);

    std::int32_t ReadBlock() {
        return RunRequest(port.session(), 10, HOLDING_REG_READ, 1, 5, values);
    }
};

TEST_F(Request, ReadsABlockOfRegisters) {
    LineAnswerer station(port.line(), {kBlockAnswer});
    port.Open();
    EXPECT_EQ(ReadBlock(), 1);
    EXPECT_EQ(port.line().Written(), kReadBlock);
    // The sixth value is compared too: a read of five registers must not touch what lies behind
    // them.
    EXPECT_EQ(std::vector(values.begin(), values.begin() + 6),
              (std::vector<std::int32_t>{0xF130, 4800, 150, 120, 500, -1}));
}

TEST_F(Request, WritesOneRegisterAndLeavesTheValues) {
    LineAnswerer station(port.line(), {kWriteTask500});
    port.Open();
    values[0] = 500;
    EXPECT_EQ(RunRequest(port.session(), 10, HOLDING_REG_WRITE, 5, 1, values), 1);
    EXPECT_EQ(port.line().Written(), kWriteTask500);
    EXPECT_EQ(values[0], 500);
}

TEST_F(Request, SilenceEndsAtThe201stEmptyReadInARow) {
    port.Open();
    // A write reads nothing before its request, so every wait belongs to the receive step.
    values[0] = 500;
    EXPECT_EQ(RunRequest(port.session(), 10, HOLDING_REG_WRITE, 5, 1, values), -1);
    EXPECT_EQ(port.line().TimedOutWaits(), 201);
    // Each empty read waits 10 ms, so the silence lasts 2010 ms in all.
    EXPECT_EQ(port.line().Now(), 201 * 10ms);
}

TEST_F(Request, TheSilenceCountStartsAgainWithEveryCharacter) {
    for (std::size_t i = 0; i < kPeriod600.size(); ++i) {
        // The characters come 1990 ms apart, just inside the 2010 ms of silence that end a
        // request, while the fifteen together take 29850 ms. The first one also comes late enough
        // to escape the drop of pending input before a register read.
        port.line().Send(kPeriod600.substr(i, 1), std::chrono::milliseconds(1990 * (i + 1)));
    }
    port.Open();
    EXPECT_EQ(RunRequest(port.session(), 10, HOLDING_REG_READ, 41, 1, values), 1);
    EXPECT_EQ(values[0], 600);
}

struct RejectedAnswer {
    // Apart from the one with the wrong LRC, the frames in the table are well formed. The
    // exception has function 0x83, which is 3 with the top bit set, and the register count row
    // carries two registers where one was asked for, so each is turned down for the reason it
    // names.
    const char* name;
    std::string answer;
    const char* reason;
};

class RequestRejecting : public ::testing::TestWithParam<RejectedAnswer> {};

TEST_P(RequestRejecting, GivesZeroTheReasonAndLeavesTheValues) {
    const auto& [name, answer, reason] = GetParam();
    MemoryPort port;
    LineAnswerer station(port.line(), {answer});
    port.Open();
    // One register is asked for and three are given, so a write past the first would show as well.
    std::vector<std::int32_t> untouched(3, -1);
    const auto outcome = RunCheckedRequest(port.session(), 10, HOLDING_REG_READ, 41, 1, untouched);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(DescribeAnswerFault(outcome.answer), reason);
    EXPECT_EQ(untouched, std::vector<std::int32_t>(3, -1));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RequestRejecting,
    ::testing::ValuesIn(std::vector<RejectedAnswer>{
        {"bad LRC", ":0A0302025898\r\n", "bad LRC"},
        {"exception", ":0A830271\r\n", "exception 2, illegal data address"},
        {"modem message", "NO CARRIER\r\n", "no complete frame"},
        {"another register count", ":0A030400010002EC\r\n", "byte count 4, expected 2"},
        {"256 characters without a line end", std::string(300, 'A'), "no complete frame"},
    }),
    RowName{});

struct UnsendableRequest {
    const char* name;
    std::int32_t code;
    std::int32_t count;
    // Separates two causes of refusal: with 1000 values only the size or the code can be at fault,
    // while 41 registers against the fixture's 40 values fail on the values alone.
    bool onlyTheFixtureValues; // 40 values; otherwise more than any request takes
};

// Request is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RequestUnsendable : public Request,
                          public ::testing::WithParamInterface<UnsendableRequest> {};

// The limit is on the framed text. A write of 60 registers is 7 bytes of head, 120 of data and the
// LRC, 128 bytes in all; as hex digits with the colon and line end that makes 259 characters. By
// the same sum 945 coils need 119 data bytes and 257 characters.
TEST_P(RequestUnsendable, CannotPassTheBuffersAndSendsNothing) {
    const auto& [name, code, count, onlyTheFixtureValues] = GetParam();
    port.Open();
    std::vector<std::int32_t> many(1000, 1);
    auto& given = onlyTheFixtureValues ? values : many;
    EXPECT_EQ(RunRequest(port.session(), 10, code, 1, count, given), -1);
    EXPECT_EQ(port.line().Written(), "");
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestUnsendable,
                         ::testing::ValuesIn(std::vector<UnsendableRequest>{
                             {"write of 128 registers", HOLDING_REG_WRITE_MP, 128, false},
                             {"write of 60 registers: too long once framed", HOLDING_REG_WRITE_MP,
                              60, false},
                             {"write of 945 coils", OUT_BIT_WRITE_MP, 945, false},
                             {"read of 257 registers", HOLDING_REG_READ, 257, false},
                             {"negative count", HOLDING_REG_READ, -1, false},
                             {"unsupported function code", 7, 1, false},
                             {"more values than were given", HOLDING_REG_READ, 41, true},
                         }),
                         RowName{});

TEST_F(Request, PendingInputIsDroppedBeforeRegisterReadsOnly) {
    port.line().Send(kPeriod600);
    port.Open();
    // A write does not drop it: the stale answer echoes nothing it asked for.
    values[0] = 500;
    // 0 and not -1: an answer was there, but it was the stale read answer, which does not fit a
    // write.
    EXPECT_EQ(RunRequest(port.session(), 10, HOLDING_REG_WRITE, 5, 1, values), 0);

    // A valid answer to the very request that follows, holding 10. If it were not dropped it would
    // be accepted, and values[0] would be 10 instead of 600.
    port.line().Send(":0A0302000A"
                     "E7\r\n");
    LineAnswerer station(port.line(), {kPeriod600});
    EXPECT_EQ(RunRequest(port.session(), 10, HOLDING_REG_READ, 41, 1, values), 1);
    EXPECT_EQ(values[0], 600) << "the stale answer (10) must have been dropped";
}

// In this mode the request only listens. The count still matters, since the byte count has to be
// twice the 32 registers asked for; the function code does not, so 0x10 passes as well as 0x03.
TEST_F(Request, AnswerOnlyModeSendsNothingAndTakesAnyFunctionCode) {
    port.line().Send(RecordFrame(0x10, 1) + RecordFrame(0x03, 100));
    port.Open();
    EXPECT_EQ(RunRequest(port.session(), 10, ANSW_ONLY, 0, 32, values), 1);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[31], 32);
    // The second frame came in the same burst and waited in the buffer.
    EXPECT_EQ(RunRequest(port.session(), 10, ANSW_ONLY, 0, 32, values), 1);
    EXPECT_EQ(values[0], 100);
    EXPECT_EQ(port.line().Written(), "");

    // 31 registers make a byte count of 62, in a frame that is otherwise sound.
    port.line().Send(RecordFrame(0x03, 1, 31));
    EXPECT_EQ(RunRequest(port.session(), 10, ANSW_ONLY, 0, 32, values), 0)
        << "a byte count other than 64";
}

TEST_F(Request, AReceiveTickTakesEverythingWaitingUpToTheLineEnd) {
    port.Open();
    // Both delays count from now, so the bursts arrive at 30 ms and 60 ms. The second one holds
    // the line end that finishes the receive step.
    port.line().Send(kBlockAnswer.substr(0, 10), 30ms);
    port.line().Send(kBlockAnswer.substr(10), 60ms);
    RequestRunner runner(port.session());
    // A write is used because it reads nothing before its request, which leaves the reads to the
    // receive ticks. Whether the answer fits does not matter here; the result is not looked at.
    ASSERT_TRUE(runner.Start(10, HOLDING_REG_WRITE, 5, 1, values));
    std::vector<std::int32_t> progress;
    int receiveTicks = 0;
    while (!runner.Ended()) {
        // The status is taken before the step, so a tick counts by the state it starts in,
        // including the last one, which leaves RECEIVE.
        receiveTicks += port.session().Request().StatusReq == RequestStatus::RECEIVE ? 1 : 0;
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
    RequestRunner runner(port.session());
    ASSERT_TRUE(runner.Start(10, HOLDING_REG_WRITE, 5, 1, values));
    // Steps past building and sending, so that the first row starts with no empty read behind it.
    while (port.session().Request().StatusReq != RequestStatus::RECEIVE) {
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
        // The waits are a running total for the line: 1, then 1 + 199 = 200, then 201, where the
        // request ends.
        EXPECT_EQ(port.line().TimedOutWaits(), row.emptyReadsAfter);
        EXPECT_EQ(runner.Ended(), row.ended);
    }
    EXPECT_EQ(runner.Finish(values), -1);
}

// Listening mode has no request to send, so the runner is waiting for input when the cancel comes.
// The step after it must return without another read.
TEST_F(Request, EscapeBetweenTwoEmptyReadsEndsTheWaitAtOnce) {
    port.Open();
    RequestRunner runner(port.session());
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
    RequestRunner runner(port.session());
    ASSERT_TRUE(runner.Start(10, HOLDING_REG_READ, 1, 5, values));
    runner.Step();
    runner.Step();
    runner.Cancel();
    // Cancel ends the request by itself, with no further Step needed.
    EXPECT_TRUE(runner.Ended());
    EXPECT_TRUE(runner.Cancelled());
    // A valid answer that arrives after the cancel changes nothing: Finish still gives -1 and
    // stores no values.
    port.line().Send(kBlockAnswer);
    EXPECT_EQ(runner.Finish(values), -1);
    EXPECT_EQ(values, std::vector<std::int32_t>(40, -1));
}

TEST_F(Request, OnlyOneRequestAtATime) {
    port.Open();
    RequestRunner first(port.session());
    ASSERT_TRUE(first.Start(10, HOLDING_REG_READ, 1, 5, values));
    first.Step();
    // A copy, taken before the refused request, so the comparison below shows that the running
    // request's state was not overwritten.
    const auto running = port.session().Request();
    EXPECT_EQ(ReadBlock(), -1);
    EXPECT_EQ(port.session().Request().CommandRq, running.CommandRq);
    EXPECT_EQ(port.session().Request().StatusReq, running.StatusReq);
    EXPECT_EQ(port.line().Written(), "") << "the second request must not touch the port";
    // Cancelling and finishing the first request gives the session back; the read below relies on
    // it, although the first runner still exists.
    first.Cancel();
    first.Finish(values);

    LineAnswerer station(port.line(), {kBlockAnswer});
    EXPECT_EQ(ReadBlock(), 1) << "the state is free again";
}

struct FailureWithoutAnswer {
    const char* name;
    std::int32_t code;
    std::int32_t count;
    std::size_t valuesGiven;
    // Carries the started runner to its end. RunToEnd steps it through, CancelWhileWaiting breaks
    // it off on the way.
    RequestDriver drive;
    AnswerFault fault;
};

class RequestFailing : public Request,
                       public ::testing::WithParamInterface<FailureWithoutAnswer> {};

TEST_P(RequestFailing, GivesMinusOneAndSaysWhy) {
    const auto& row = GetParam();
    port.Open();
    // The row for 60 registers gets 100 values, so the frame length refuses it and not a lack of
    // values.
    std::vector<std::int32_t> given(row.valuesGiven, 1);
    const auto outcome =
        RunCheckedRequest(port.session(), 10, row.code, 5, row.count, given, row.drive);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.answer.fault, row.fault) << DescribeAnswerFault(outcome.answer);
    EXPECT_EQ(given, std::vector<std::int32_t>(row.valuesGiven, 1));
}

// Escape once the request is on the line.
void CancelWhileWaiting(RequestRunner& runner) {
    // Progress moves with the steps, so the cancel falls at the same point in each run, whatever
    // the clock says.
    while (runner.Progress() < 20) {
        runner.Step();
    }
    runner.Cancel();
    // Still needed after the cancel: the driver has to hand the runner back ended, and RunToEnd
    // must cope with one that already is.
    RunToEnd(runner);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RequestFailing,
    ::testing::ValuesIn(std::vector<FailureWithoutAnswer>{
        {"silence", HOLDING_REG_READ, 1, 40, RunToEnd, AnswerFault::NoAnswer},
        {"escape", HOLDING_REG_READ, 1, 40, CancelWhileWaiting, AnswerFault::Cancelled},
        {"too long once framed", HOLDING_REG_WRITE_MP, 60, 100, RunToEnd, AnswerFault::NotSent},
        {"more values asked than given", HOLDING_REG_READ, 41, 40, RunToEnd, AnswerFault::NotSent},
        {"unsupported function code", 7, 1, 40, RunToEnd, AnswerFault::NotSent},
    }),
    RowName{});

TEST_F(Request, ASecondRequestWhileOneRunsIsNotSent) {
    port.Open();
    RequestRunner first(port.session());
    ASSERT_TRUE(first.Start(10, HOLDING_REG_READ, 1, 5, values));
    const auto second = RunCheckedRequest(port.session(), 10, HOLDING_REG_READ, 31, 5, values);
    EXPECT_EQ(second.result, -1);
    EXPECT_EQ(second.answer.fault, AnswerFault::NotSent);
    first.Cancel();
    EXPECT_EQ(first.Finish(values), -1);
    // The refused second request reports its own fault and leaves the first one's alone.
    EXPECT_EQ(first.Answer().fault, AnswerFault::Cancelled);
}

// One golden answer and the request it answers.
struct GoldenExchange {
    // Two descriptions appear twice in the table, once with the request they answer and once with
    // another, which must be rejected.
    const char* answer; // the golden row's description
    std::int32_t device;
    std::int32_t functionCode;
    std::int32_t reg;
    std::int32_t count;
    std::vector<std::int32_t> sent; // the values a write sends
    std::int32_t result;
    std::vector<std::int32_t> received; // a valid read's values
    const char* reason;                 // a rejected answer's
};

// Sends one golden answer to one request and compares the outcome. The tests differ only in how
// the frame is cut up, and the cuts must not change the result, the reason or the values.
class GoldenAnswer : public ::testing::TestWithParam<GoldenExchange> {
protected:
    // Runs the request with the golden answer arriving in the pieces given, each `gap` after
    // the one before, once the request is on the line.
    void Check(const std::vector<std::string>& pieces, std::chrono::milliseconds gap) {
        const GoldenExchange& exchange = GetParam();
        MemoryPort port;
        port.line().OnWrite([&port, pieces, gap](std::string_view written) {
            // A request may reach the line in several writes. Answering only at its line end keeps
            // the answer from being sent more than once or ahead of the full request.
            if (!written.ends_with("\n")) {
                return;
            }
            auto after = 30ms;
            for (const auto& piece : pieces) {
                port.line().Send(piece, after);
                // The delays add up because all pieces are sent at the same moment: with a gap of
                // 15 ms they arrive at 30 ms and 45 ms.
                after += gap;
            }
        });
        port.Open();
        std::vector<std::int32_t> values = exchange.sent;
        // A write finds its own values at the front; the rest is filled with -1 up to 40, more
        // than any row asks for.
        values.resize(40, -1);
        const auto outcome =
            RunCheckedRequest(port.session(), exchange.device, exchange.functionCode, exchange.reg,
                              exchange.count, values);
        EXPECT_EQ(outcome.result, exchange.result) << DescribeAnswerFault(outcome.answer);
        if (exchange.result == 0) {
            EXPECT_EQ(DescribeAnswerFault(outcome.answer), exchange.reason);
        }
        // Empty for writes and for rejected answers, which have no values to compare.
        if (!exchange.received.empty()) {
            EXPECT_EQ(std::vector(values.begin(), values.begin() + exchange.received.size()),
                      exchange.received);
        }
    }
};

TEST_P(GoldenAnswer, Whole) {
    Check({GoldenFrame(GetParam().answer)}, 0ms);
}

TEST_P(GoldenAnswer, SplitAtEveryPosition) {
    const std::string frame = GoldenFrame(GetParam().answer);
    for (std::size_t at = 1; at < frame.size(); ++at) {
        SCOPED_TRACE("split after " + std::to_string(at) + " characters");
        // 15 ms is longer than one 10 ms read, so the receive step meets an empty read in the
        // middle of the frame and has to keep what it already has.
        Check({frame.substr(0, at), frame.substr(at)}, 15ms);
    }
}

TEST_P(GoldenAnswer, OneByteAtATime) {
    std::vector<std::string> bytes;
    for (const char byte : GoldenFrame(GetParam().answer)) {
        bytes.emplace_back(1, byte);
    }
    // 5 ms is shorter than one read, so each character comes while the read is still waiting for
    // it.
    Check(bytes, 5ms);
}

INSTANTIATE_TEST_SUITE_P(
    EveryGoldenAnswer, GoldenAnswer,
    ::testing::Values(
        GoldenExchange{"read holding registers dev 10, 5 regs 0xF130,4800,150,120,500",
                       10,
                       HOLDING_REG_READ,
                       1,
                       5,
                       {},
                       1,
                       {0xF130, 4800, 150, 120, 500},
                       ""},
        GoldenExchange{"read holding registers dev 10, 2 regs 0x1234,0xFFFE",
                       10,
                       HOLDING_REG_READ,
                       62,
                       2,
                       {},
                       1,
                       {0x1234, 0xFFFE},
                       ""},
        GoldenExchange{
            "read input registers dev 1, 1 reg 0", 1, INPUT_REG_READ, 0x100, 1, {}, 1, {0}, ""},
        GoldenExchange{"read coils dev 10, 10 coils 1,0,1,1,0,0,1,1,1,0",
                       10,
                       OUT_BIT_READ,
                       0,
                       10,
                       {},
                       1,
                       {1, 0, 1, 1, 0, 0, 1, 1, 1, 0},
                       ""},
        GoldenExchange{"write single register echo dev 10 addr 0x129 value 600",
                       10,
                       HOLDING_REG_WRITE,
                       0x129,
                       1,
                       {600},
                       1,
                       {},
                       ""},
        GoldenExchange{"write multiple registers echo dev 10 addr 33 count 2",
                       10,
                       HOLDING_REG_WRITE_MP,
                       33,
                       2,
                       {0x1234, 7},
                       1,
                       {},
                       ""},
        GoldenExchange{"write single coil echo dev 10 addr 0xAC on",
                       10,
                       OUT_BIT_WRITE,
                       0xAC,
                       1,
                       {1},
                       1,
                       {},
                       ""},
        GoldenExchange{"exception to read holding registers dev 10, code 2 (illegal data address)",
                       10,
                       HOLDING_REG_READ,
                       6,
                       1,
                       {},
                       0,
                       {},
                       "exception 2, illegal data address"},
        // The echo of another register; the echoed value itself is not compared.
        GoldenExchange{"write single register echo dev 10 addr 0x129 value 600",
                       10,
                       HOLDING_REG_WRITE,
                       0x12A,
                       1,
                       {600},
                       0,
                       {},
                       "echo of register 297, expected 298"},
        GoldenExchange{"read coils dev 10, 10 coils 1,0,1,1,0,0,1,1,1,0",
                       10,
                       HOLDING_REG_READ,
                       0,
                       10,
                       {},
                       0,
                       {},
                       "function 1 instead of 3"}),
    [](const ::testing::TestParamInfo<GoldenExchange>& info) {
        // Test names must be unique and may hold only letters, digits and underscores. The index
        // sets apart rows that share a description: row 4 becomes
        // 4_write_single_register_echo_dev_10_addr_0_accepted, and row 8 differs only in the index
        // and the ending.
        std::string name = std::to_string(info.index) + "_";
        for (const char c : std::string(info.param.answer).substr(0, 40)) {
            // isalnum is undefined for negative values, so a char has to pass through unsigned
            // char first.
            name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name + (info.param.result == 1 ? "_accepted" : "_rejected");
    });

} // namespace
} // namespace skz
