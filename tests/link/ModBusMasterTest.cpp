/*
 * Tests the blocking exchange: CommandControl sends one Modbus ASCII request, waits for the answer
 * and returns 1 if it is accepted and 0 otherwise. CommandControlChecked does the same and also
 * says what went wrong. Values are stored only from an accepted read; a refused or failed exchange
 * leaves them alone. It differs from RunRequest in ways callers can notice: silence and refusal
 * give 0 and not -1, the wait is 302 empty reads long, and input that is already waiting is not
 * dropped.
 */
#include "link/modbus/ModBusMaster.h"

#include "RowName.h"
#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

// Register 41 is 0x0029. The bytes add up to 0x37, so the LRC is 0x100 - 0x37 = 0xC9.
const std::string kReadPeriod = ":0A0300290001C9\r\n";
const std::string kPeriod600 = ":0A0302025897\r\n";

struct Exchange : ::testing::Test {
    MemoryPort port;
    // All -1, which no unsigned register value equals, so a slot that was written to stands out.
    std::vector<std::int32_t> values = std::vector<std::int32_t>(10, -1);

    std::int32_t ReadPeriod() {
        return CommandControl(port.session(), 10, HOLDING_REG_READ, 41, 1, values);
    }
};

TEST_F(Exchange, ReadOneRegister) {
    LineAnswerer station(port.line(), {kPeriod600});
    port.Open();
    EXPECT_EQ(ReadPeriod(), 1);
    EXPECT_EQ(values[0], 600);
    EXPECT_EQ(values[1], -1);
    EXPECT_EQ(port.line().Written(), kReadPeriod);
}

TEST_F(Exchange, WriteOneRegisterSendsValueZeroAndLeavesTheValues) {
    // 0x0E10 is 3600. The station's echo is the same text as the request, as it is for any
    // accepted write of one register.
    LineAnswerer station(port.line(), {":0A0600290E10A9\r\n"});
    port.Open();
    values[0] = 3600;
    EXPECT_EQ(CommandControl(port.session(), 10, HOLDING_REG_WRITE, 41, 1, values), 1);
    EXPECT_EQ(port.line().Written(), ":0A0600290E10A9\r\n");
    EXPECT_EQ(values[0], 3600);
}

TEST_F(Exchange, SilenceEndsAfterExactly302EmptyReadsAndLeavesTheValues) {
    port.Open();
    EXPECT_EQ(ReadPeriod(), 0);
    EXPECT_EQ(port.line().TimedOutWaits(), 302);
    EXPECT_EQ(values, std::vector<std::int32_t>(10, -1));
}

TEST_F(Exchange, TheSilenceCountStartsAgainWithEveryCharacter) {
    for (std::size_t i = 0; i < kPeriod600.size(); ++i) {
        // The gap of 2900 ms is one the wait still bears, but the fifteen characters take 43500 ms
        // together, so a limit on the whole answer would fail this read.
        port.line().Send(kPeriod600.substr(i, 1), std::chrono::milliseconds(2900 * (i + 1)));
    }
    port.Open();
    EXPECT_EQ(ReadPeriod(), 1);
    EXPECT_EQ(values[0], 600);
}

struct RejectedAnswer {
    const char* name;
    std::string answer;
};

// For each row the result is a plain 0 and the values stay untouched. The row with a line end in
// front holds a good frame, but the receive stops at the first line end and does not get to it.
class ExchangeRejecting : public ::testing::TestWithParam<RejectedAnswer> {};

TEST_P(ExchangeRejecting, RejectedAnswers) {
    MemoryPort port;
    LineAnswerer station(port.line(), {GetParam().answer});
    port.Open();
    std::vector<std::int32_t> untouched(3, -1);
    EXPECT_EQ(CommandControl(port.session(), 10, HOLDING_REG_READ, 41, 1, untouched), 0);
    EXPECT_EQ(untouched, std::vector<std::int32_t>(3, -1));
}

INSTANTIATE_TEST_SUITE_P(Answers, ExchangeRejecting,
                         ::testing::ValuesIn(std::vector<RejectedAnswer>{
                             {"bad LRC", ":0A0302025898\r\n"},
                             {"exception", ":0A830271\r\n"},
                             {"modem message", "NO CARRIER\r\n"},
                             {"line end before the frame", "\r\n:0A0302025897\r\n"},
                             {"another register count", ":0A030400010002EC\r\n"},
                             {"cut off, then silence", ":0A030202"},
                         }),
                         RowName{});

TEST_F(Exchange, NoiseAheadOfTheFrameIsSkipped) {
    // The noise holds neither a colon nor a line end, so the first colon is the start of the real
    // frame.
    LineAnswerer station(port.line(), {"\x01\xfe noise #" + kPeriod600});
    port.Open();
    EXPECT_EQ(ReadPeriod(), 1);
    EXPECT_EQ(values[0], 600);
}

TEST_F(Exchange, AFloodWithoutLineEndStopsAt250Characters) {
    LineAnswerer station(port.line(), {std::string(1000, '7')}, 1ms);
    port.Open();
    EXPECT_EQ(ReadPeriod(), 0);
    // The answer ends by its length. Had the exchange gone on reading through all 1000 characters,
    // it would have run into silence and counted empty reads.
    EXPECT_EQ(port.line().TimedOutWaits(), 0);
}

struct UnsendableRequest {
    const char* name;
    std::int32_t code;
    std::int32_t count;
};

class ExchangeUnsendable : public Exchange,
                           public ::testing::WithParamInterface<UnsendableRequest> {};

// The check comes before the port is used, so nothing is written and no time is spent waiting for
// an answer. Code 0x103 has to be refused as a whole: cut down to one byte it would be 3, a valid
// read.
TEST_P(ExchangeUnsendable, RequestsThatCannotBeSentAreRefusedBeforeAnything) {
    const auto& [name, code, count] = GetParam();
    port.Open();
    std::vector<std::int32_t> many(200, 1);
    EXPECT_EQ(CommandControl(port.session(), 10, code, 0, count, many), 0);
    EXPECT_EQ(port.line().Written(), "");
    EXPECT_EQ(port.line().TimedOutWaits(), 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, ExchangeUnsendable,
                         ::testing::ValuesIn(std::vector<UnsendableRequest>{
                             {"answer only", ANSW_ONLY, 1},
                             {"function 7", 7, 1},
                             {"function 0", 0, 1},
                             {"function 0x103", 0x103, 1},
                             {"write of 60 registers", 16, 60},
                             {"write of 128 registers", 16, 128},
                             {"write of 945 coils", 15, 945},
                         }),
                         RowName{});

TEST_F(Exchange, TheLargestRegisterWriteFitsTheBuffer) {
    LineAnswerer station(port.line(), {":0A100000003BAB\r\n"});
    port.Open();
    // 59 registers are 7 bytes of head, 118 of data and the LRC, 126 bytes; as hex digits with the
    // colon and line end that is 255 characters. One register more would make 259.
    std::vector<std::int32_t> many(59, 0x1234);
    EXPECT_EQ(CommandControl(port.session(), 10, HOLDING_REG_WRITE_MP, 0, 59, many), 1);
    EXPECT_EQ(port.line().Written().size(), 255u);
}

TEST_F(Exchange, AVanishedDeviceEndsTheWaitWithoutTimePassing) {
    port.Open();
    port.line().Vanish();
    EXPECT_EQ(ReadPeriod(), 0);
    // A failed device reads as no byte at once, so the empty reads use up no time.
    EXPECT_EQ(port.line().Now(), 0ms);
}

struct CheckedExchange {
    const char* name;
    std::int32_t code;
    std::string answer; // empty: the station keeps silent
    std::int32_t result;
    const char* reason;
};

class ExchangeChecked : public Exchange, public ::testing::WithParamInterface<CheckedExchange> {};

TEST_P(ExchangeChecked, TheResultCarriesTheFault) {
    const auto& row = GetParam();
    LineAnswerer station(port.line(), {row.answer});
    port.Open();
    // Answer only is refused before anything is sent, so the answer prepared for that row has no
    // request to follow.
    const auto outcome = CommandControlChecked(port.session(), 10, row.code, 41, 1, values);
    EXPECT_EQ(outcome.result, row.result);
    EXPECT_EQ(outcome.answer.Accepted(), row.result == 1);
    EXPECT_EQ(DescribeAnswerFault(outcome.answer), row.reason);
    // A second full exchange on the same port: the station has to answer again, and the first
    // exchange must leave nothing behind that changes the result.
    EXPECT_EQ(CommandControl(port.session(), 10, row.code, 41, 1, values), row.result)
        << "the 1/0 wrapper agrees";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ExchangeChecked,
    ::testing::ValuesIn(std::vector<CheckedExchange>{
        {"valid", HOLDING_REG_READ, kPeriod600, 1, "accepted"},
        {"silence", HOLDING_REG_READ, "", 0, "no answer"},
        {"exception", HOLDING_REG_READ, ":0A830271\r\n", 0, "exception 2, illegal data address"},
        {"cut off, then silence", HOLDING_REG_READ, ":0A030202", 0, "no complete frame"},
        {"answer only is refused", ANSW_ONLY, kPeriod600, 0, "request refused, nothing sent"},
    }),
    RowName{});

TEST_F(Exchange, InputThatArrivedBeforeTheRequestIsNotDiscarded) {
    // No station answers here, so the frame already waiting is the only one the read can accept.
    port.line().Send(kPeriod600);
    port.Open();
    EXPECT_EQ(ReadPeriod(), 1);
    EXPECT_EQ(values[0], 600);
}

} // namespace
} // namespace skz
