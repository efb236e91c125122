/*
 * Checks dialling and hanging up against a modem whose answers are scripted, over an in-memory
 * line. The fixture opens the port and gives the modem working answers; a test then replaces the
 * answers to the commands it cares about and calls ConnectModem or DisconnectModem. The result is
 * compared with what reached the line: the written bytes, the DTR state and how often a command
 * was sent. ConnectModem gives 1 for a connection, 0 for a dial that failed or a number it
 * refused, and -1 when the modem could not be made ready or no port is open.
 */
#include "link/modem/ModemCntrl.h"

#include "LineBytes.h"
#include "RowName.h"
#include "link/serial/DataRead.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;

// The modem is built on port.line(), so port has to stay declared before it.
struct ModemFixture : ::testing::Test {
    MemoryPort port;
    ScriptedModem modem{port.line()};

    // Runs before the test body, so an Answer() call in a test replaces the working default for
    // that command.
    void SetUp() override {
        port.Open();
        AnswerLikeAWorkingModem(modem);
    }
};

// Written() keeps growing over the call, so the second comparison holds the dial bytes as well as
// the hang-up. DTR goes up with the dial and down with the hang-up.
TEST_F(ModemFixture, DialAndHangUpPutExactlyTheCommandBytesOnTheLine) {
    EXPECT_EQ(ConnectModem(port.session(), "0501234567"), 1);
    EXPECT_EQ(port.line().Written(), kSetUp + "ATD0501234567\r");
    EXPECT_EQ(port.line().Dtr(), true);

    EXPECT_EQ(DisconnectModem(port.session()), 1);
    EXPECT_EQ(port.line().Written(), kSetUp + "ATD0501234567\r" + kHangUp);
    EXPECT_EQ(port.line().Dtr(), false);
}

// The number is not limited to digits: its bytes follow ATD unchanged, here even Cyrillic text.
TEST_F(ModemFixture, TheNumberIsDialledExactlyAsTyped) {
    EXPECT_EQ(ConnectModem(port.session(), "Номер телефона"), 1);
    EXPECT_TRUE(port.line().Written().ends_with("ATDНомер телефона\r"));
}

// With echo on, the modem returns the command text along with its OK. A count of 1 shows that the
// echo was not taken for a failed attempt, which would have sent ATE0 again.
TEST_F(ModemFixture, AModemWithEchoOnIsUnderstood) {
    modem.echo = true;
    modem.Answer("ATE0", {"\r\nOK\r\n"});
    EXPECT_EQ(ConnectModem(port.session(), "123"), 1);
    EXPECT_EQ(modem.Count("ATE0"), 1);
}

struct FirstAtRow {
    const char* name;
    std::string answer;
};

// ModemFixture is already a gtest Test, so only WithParamInterface is added; TestWithParam would
// bring in a second Test base.
struct FirstAtUnanswered : ModemFixture, testing::WithParamInterface<FirstAtRow> {};

// The very first AT gets a single attempt. Nothing follows it on the line, neither a repeat nor a
// set-up command, unlike the later commands that are retried.
TEST_P(FirstAtUnanswered, EndsTheDialAtOnce) {
    modem.Answer("AT", {GetParam().answer});
    EXPECT_EQ(ConnectModem(port.session(), "123"), -1);
    EXPECT_EQ(port.line().Written(), "AT\r\n\r");
}

INSTANTIATE_TEST_SUITE_P(Answers, FirstAtUnanswered,
                         testing::ValuesIn(std::vector<FirstAtRow>{
                             {"no answer", ""},
                             {"error", "\r\nERROR\r\n"},
                         }),
                         test::RowName{});

// ERROR and silence both use up an attempt, and the third send gets OK. The bound must therefore
// be at least three for this to pass.
TEST_F(ModemFixture, ASetUpCommandIsRepeatedUntilOkWithinItsBound) {
    modem.Answer("AT&D1", {"\r\nERROR\r\n", "", "\r\nOK\r\n"});
    EXPECT_EQ(ConnectModem(port.session(), "123"), 1);
    EXPECT_EQ(modem.Count("AT&D1"), 3);
}

struct RefusedSetUpRow {
    const char* name;
    std::string refused;
    std::string answer;
};

struct RefusedSetUp : ModemFixture, testing::WithParamInterface<RefusedSetUpRow> {};

// The refused command is sent exactly MAX_COMMAND_ATTEMPTS times, then the connect ends with -1
// and the number is never dialled.
TEST_P(RefusedSetUp, CannotHoldTheProgram) {
    const auto& row = GetParam();
    modem.Answer(row.refused, {row.answer});
    EXPECT_EQ(ConnectModem(port.session(), "123"), -1);
    EXPECT_EQ(modem.Count(row.refused), MAX_COMMAND_ATTEMPTS);
    EXPECT_EQ(modem.Count("ATD123"), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedSetUp,
                         testing::ValuesIn(std::vector<RefusedSetUpRow>{
                             {"echo off answered with error", "ATE0", "\r\nERROR\r\n"},
                             {"echo off unanswered", "ATE0", ""},
                             {"DTR mode answered with error", "AT&D1", "\r\nERROR\r\n"},
                             {"DTR mode unanswered", "AT&D1", ""},
                             {"DCD mode answered with error", "AT&C1", "\r\nERROR\r\n"},
                             {"DCD mode unanswered", "AT&C1", ""},
                         }),
                         test::RowName{});

// The first OK goes to the opening AT. The ERROR then stands for every later AT, since the last
// scripted answer keeps being given, so the count is 1 + 6 = 7.
TEST_F(ModemFixture, ReadinessProbeGivesUpAfterSixAttempts) {
    modem.Answer("AT", {"\r\nOK\r\n", "\r\nERROR\r\n"});
    EXPECT_EQ(ConnectModem(port.session(), "123"), -1);
    EXPECT_EQ(modem.Count("AT"), 1 + 6);
    EXPECT_EQ(port.line().Dtr(), std::nullopt) << "DTR is raised only for the dial";
}

// Of the seven answers the first serves the opening AT, the next five are failed probes and the
// last is the OK to the sixth probe, so success on the final permitted attempt still counts.
TEST_F(ModemFixture, ReadinessProbeTakesTheFirstOk) {
    modem.Answer("AT", {"\r\nOK\r\n", "", "", "", "", "", "\r\nOK\r\n"});
    EXPECT_EQ(ConnectModem(port.session(), "123"), 1);
    EXPECT_EQ(modem.Count("AT"), 1 + 6);
}

struct DialOutcomeRow {
    const char* name;
    std::string answer;
    std::int32_t result;
};

struct DialOutcome : ModemFixture, testing::WithParamInterface<DialOutcomeRow> {};

// Once ATD has been sent a failure is 0, not -1, whether the modem gave a reason or stayed silent.
TEST_P(DialOutcome, IsTheConnectResult) {
    const auto& row = GetParam();
    modem.Answer("ATD", {row.answer});
    EXPECT_EQ(ConnectModem(port.session(), "123"), row.result);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialOutcome,
                         testing::ValuesIn(std::vector<DialOutcomeRow>{
                             {"connect", "\r\nCONNECT 9600\r\n", 1},
                             {"busy", "\r\nBUSY\r\n", 0},
                             {"no carrier", "\r\nNO CARRIER\r\n", 0},
                             {"no answer", "", 0},
                         }),
                         test::RowName{});

struct DialReportRow {
    const char* name;
    std::string answer;
    std::string outcome;
    std::chrono::milliseconds waited;
};

struct DialReport : ModemFixture, testing::WithParamInterface<DialReportRow> {};

// The reason is kept as the modem's text without its line ends, and is empty if none came. The
// waits are compared for equality, so changing the 90 s limit breaks the last row.
TEST_P(DialReport, NamesTheModemsReasonAndTheTimeWaited) {
    const auto& row = GetParam();
    modem.Answer("ATD", {row.answer});
    ConnectModem(port.session(), "123");
    EXPECT_TRUE(port.session().LastDial().dialled);
    EXPECT_EQ(port.session().LastDial().outcome, row.outcome);
    EXPECT_EQ(port.session().LastDial().waited, row.waited);
}

INSTANTIATE_TEST_SUITE_P(Answers, DialReport,
                         testing::ValuesIn(std::vector<DialReportRow>{
                             {"connected", "\r\nCONNECT 9600\r\n", "CONNECT 9600", 20ms},
                             {"busy", "\r\nBUSY\r\n", "BUSY", 20ms},
                             {"no dial tone", "\r\nNO DIALTONE\r\n", "NO DIALTONE", 20ms},
                             {"no answer within the wait", "", "", 90s},
                         }),
                         test::RowName{});

struct DialTimeoutRow {
    const char* name;
    std::string answerToAbort;
    std::string sentAfterTheDial;
};

struct DialTimeout : ModemFixture, testing::WithParamInterface<DialTimeoutRow> {};

// When the wait runs out a lone carriage return aborts the dial. If the modem answers that with
// CONNECT, the call is up after all, so the hang-up sequence must follow; the result is 0 either
// way.
TEST_P(DialTimeout, TheDialIsAbortedBeforeThePortCloses) {
    const auto& row = GetParam();
    modem.Answer("ATD", {""});
    modem.answerToAbort = row.answerToAbort;
    EXPECT_EQ(ConnectModem(port.session(), "123"), 0);
    EXPECT_EQ(port.line().Written(), kSetUp + "ATD123\r" + row.sentAfterTheDial);
}

INSTANTIATE_TEST_SUITE_P(Aborts, DialTimeout,
                         testing::ValuesIn(std::vector<DialTimeoutRow>{
                             {"the modem ends the dial", "\r\nNO CARRIER\r\n", "\r"},
                             {"a CONNECT crossed the abort: hung up at once",
                              "\r\nCONNECT 9600\r\n", "\r" + kHangUp},
                         }),
                         test::RowName{});

struct ControlCharacterRow {
    const char* name;
    // A std::string, because a plain C string would end at the NUL and the row would test only
    // "1".
    std::string phone;
};

struct ControlCharacterInTheNumber : ModemFixture,
                                     testing::WithParamInterface<ControlCharacterRow> {};

// A carriage return inside the number would end the ATD command early and let the rest be read as
// another command. The number is refused before any byte is written, even the first AT.
TEST_P(ControlCharacterInTheNumber, NeverReachesTheModem) {
    EXPECT_EQ(ConnectModem(port.session(), GetParam().phone), 0);
    EXPECT_EQ(port.line().Written(), "");
}

INSTANTIATE_TEST_SUITE_P(Numbers, ControlCharacterInTheNumber,
                         testing::ValuesIn(std::vector<ControlCharacterRow>{
                             {"a carriage return at the end", "123\r"},
                             {"a line feed before a command", "12\nATH"},
                             {"a NUL inside", std::string{'1', '\0', '2'}},
                             {"an escape", "\x1b"},
                         }),
                         test::RowName{});

// A failed step does not skip the ones after it: both forms of ATH are sent up to the bound
// although nothing is answered. The result is 0.
TEST_F(ModemFixture, HangUpStepsAreBoundedAndEachIsTried) {
    ASSERT_EQ(ConnectModem(port.session(), "123"), 1);
    // Marks where the dial ends, so that only bytes sent by DisconnectModem are counted below.
    const auto dialled = port.line().Written().size();
    modem.Answer("AT", {""});
    modem.Answer("ATH", {""});
    EXPECT_EQ(DisconnectModem(port.session()), 0);
    const std::string sent = port.line().Written().substr(dialled);
    EXPECT_TRUE(sent.starts_with(kNotice + kNotice));
    const auto attempts = static_cast<std::size_t>(MAX_COMMAND_ATTEMPTS);
    EXPECT_EQ(Occurrences(sent, "ATH\r\n\r"), attempts);
    EXPECT_EQ(Occurrences(sent, "ATH\r\n0\r"), attempts);
    EXPECT_EQ(Occurrences(sent, "AT\r\n\r"), attempts + 1);
}

// ATH is sent in two steps. The first gets ERROR, then OK; the second gets OK at once, which makes
// three.
TEST_F(ModemFixture, HangUpRepeatsEachStepUntilOk) {
    ASSERT_EQ(ConnectModem(port.session(), "123"), 1);
    modem.Answer("ATH", {"\r\nERROR\r\n", "\r\nOK\r\n"});
    EXPECT_EQ(DisconnectModem(port.session()), 1);
    EXPECT_EQ(modem.Count("ATH"), 3);
}

TEST(Modem, WithoutAnOpenPortNothingHappens) {
    StationSession closed;
    EXPECT_EQ(ConnectModem(closed, "123"), -1);
    EXPECT_EQ(DisconnectModem(closed), 0);
}

} // namespace
} // namespace skz
