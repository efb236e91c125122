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

struct ModemFixture : ::testing::Test {
    MemoryPort port;
    ScriptedModem modem{port.line()};

    void SetUp() override {
        port.Open();
        AnswerLikeAWorkingModem(modem);
    }
};

TEST_F(ModemFixture, DialAndHangUpPutExactlyTheCommandBytesOnTheLine) {
    EXPECT_EQ(ConnectModem(port.session(), "0501234567"), 1);
    EXPECT_EQ(port.line().Written(), kSetUp + "ATD0501234567\r");
    EXPECT_EQ(port.line().Dtr(), true);

    EXPECT_EQ(DisconnectModem(port.session()), 1);
    EXPECT_EQ(port.line().Written(), kSetUp + "ATD0501234567\r" + kHangUp);
    EXPECT_EQ(port.line().Dtr(), false);
}

TEST_F(ModemFixture, TheNumberIsDialledExactlyAsTyped) {
    EXPECT_EQ(ConnectModem(port.session(), "Номер телефона"), 1);
    EXPECT_TRUE(port.line().Written().ends_with("ATDНомер телефона\r"));
}

TEST_F(ModemFixture, AModemWithEchoOnIsUnderstood) {
    modem.echo = true;
    modem.Answer("ATE0", {"\r\nOK\r\n"});
    EXPECT_EQ(ConnectModem(port.session(), "123"), 1);
    EXPECT_EQ(modem.Count("ATE0"), 1);
}

TEST_F(ModemFixture, NoAnswerOrErrorToTheFirstAtEndsAtOnce) {
    for (const std::string answer : {"", "\r\nERROR\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(answer));
        MemoryPort fresh;
        ScriptedModem silent(fresh.line());
        silent.Answer("AT", {answer});
        fresh.Open();
        EXPECT_EQ(ConnectModem(fresh.session(), "123"), -1);
        EXPECT_EQ(fresh.line().Written(), "AT\r\n\r");
    }
}

TEST_F(ModemFixture, ASetUpCommandIsRepeatedUntilOkWithinItsBound) {
    modem.Answer("AT&D1", {"\r\nERROR\r\n", "", "\r\nOK\r\n"});
    EXPECT_EQ(ConnectModem(port.session(), "123"), 1);
    EXPECT_EQ(modem.Count("AT&D1"), 3);
}

TEST_F(ModemFixture, AModemThatKeepsRefusingASetUpCommandCannotHoldTheProgram) {
    for (const std::string refused : {"ATE0", "AT&D1", "AT&C1"}) {
        SCOPED_TRACE(refused);
        for (const std::string answer : {"\r\nERROR\r\n", ""}) {
            SCOPED_TRACE(testing::PrintToString(answer));
            MemoryPort fresh;
            ScriptedModem stubborn(fresh.line());
            AnswerLikeAWorkingModem(stubborn);
            stubborn.Answer(refused, {answer});
            fresh.Open();
            EXPECT_EQ(ConnectModem(fresh.session(), "123"), -1);
            EXPECT_EQ(stubborn.Count(refused), MAX_COMMAND_ATTEMPTS);
            EXPECT_EQ(stubborn.Count("ATD123"), 0);
        }
    }
}

TEST_F(ModemFixture, ReadinessProbeGivesUpAfterSixAttempts) {
    modem.Answer("AT", {"\r\nOK\r\n", "\r\nERROR\r\n"});
    EXPECT_EQ(ConnectModem(port.session(), "123"), -1);
    EXPECT_EQ(modem.Count("AT"), 1 + 6);
    EXPECT_EQ(port.line().Dtr(), std::nullopt) << "DTR is raised only for the dial";
}

TEST_F(ModemFixture, ReadinessProbeTakesTheFirstOk) {
    modem.Answer("AT", {"\r\nOK\r\n", "", "", "", "", "", "\r\nOK\r\n"});
    EXPECT_EQ(ConnectModem(port.session(), "123"), 1);
    EXPECT_EQ(modem.Count("AT"), 1 + 6);
}

TEST_F(ModemFixture, DialOutcomes) {
    struct Case {
        std::string answer;
        std::int32_t result;
    };
    for (const auto& [answer, result] : std::vector<Case>{{"\r\nCONNECT 9600\r\n", 1},
                                                          {"\r\nBUSY\r\n", 0},
                                                          {"\r\nNO CARRIER\r\n", 0},
                                                          {"", 0}}) {
        SCOPED_TRACE(testing::PrintToString(answer));
        MemoryPort fresh;
        ScriptedModem dialled(fresh.line());
        AnswerLikeAWorkingModem(dialled);
        dialled.Answer("ATD", {answer});
        fresh.Open();
        EXPECT_EQ(ConnectModem(fresh.session(), "123"), result);
    }
}

struct DialReportRow {
    const char* name;
    std::string answer;
    std::string outcome;
    std::chrono::milliseconds waited;
};

struct DialReport : ModemFixture, testing::WithParamInterface<DialReportRow> {};

TEST_P(DialReport, NamesTheModemsReasonAndTheTimeWaited) {
    const auto& row = GetParam();
    MemoryPort fresh;
    ScriptedModem dialled(fresh.line());
    AnswerLikeAWorkingModem(dialled);
    dialled.Answer("ATD", {row.answer});
    fresh.Open();
    ConnectModem(fresh.session(), "123");
    EXPECT_TRUE(fresh.session().LastDial.dialled);
    EXPECT_EQ(fresh.session().LastDial.outcome, row.outcome);
    EXPECT_EQ(fresh.session().LastDial.waited, row.waited);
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

TEST_P(DialTimeout, TheDialIsAbortedBeforeThePortCloses) {
    const auto& row = GetParam();
    MemoryPort fresh;
    ScriptedModem late(fresh.line());
    AnswerLikeAWorkingModem(late);
    late.Answer("ATD", {""});
    late.answerToAbort = row.answerToAbort;
    fresh.Open();
    EXPECT_EQ(ConnectModem(fresh.session(), "123"), 0);
    EXPECT_EQ(fresh.line().Written(), kSetUp + "ATD123\r" + row.sentAfterTheDial);
}

INSTANTIATE_TEST_SUITE_P(Aborts, DialTimeout,
                         testing::ValuesIn(std::vector<DialTimeoutRow>{
                             {"the modem ends the dial", "\r\nNO CARRIER\r\n", "\r"},
                             {"a CONNECT crossed the abort: hung up at once",
                              "\r\nCONNECT 9600\r\n", "\r" + kHangUp},
                         }),
                         test::RowName{});

TEST_F(ModemFixture, ControlCharactersNeverReachTheModemInADialString) {
    for (const std::string& phone : {std::string("123\r"), std::string("12\nATH"),
                                     std::string("1\0"
                                                 "2",
                                                 3),
                                     std::string("\x1b")}) {
        SCOPED_TRACE(testing::PrintToString(phone));
        MemoryPort fresh;
        ScriptedModem untouched(fresh.line());
        AnswerLikeAWorkingModem(untouched);
        fresh.Open();
        EXPECT_EQ(ConnectModem(fresh.session(), phone), 0);
        EXPECT_EQ(fresh.line().Written(), "");
    }
}

TEST_F(ModemFixture, HangUpStepsAreBoundedAndEachIsTried) {
    ASSERT_EQ(ConnectModem(port.session(), "123"), 1);
    const auto dialled = port.line().Written().size();
    modem.Answer("AT", {""});
    modem.Answer("ATH", {""});
    EXPECT_EQ(DisconnectModem(port.session()), 0);
    const std::string sent = port.line().Written().substr(dialled);
    EXPECT_TRUE(sent.starts_with(kNotice + kNotice));
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (auto at = sent.find(what); at != std::string::npos; at = sent.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("ATH\r\n\r"), MAX_COMMAND_ATTEMPTS);
    EXPECT_EQ(count("ATH\r\n0\r"), MAX_COMMAND_ATTEMPTS);
    EXPECT_EQ(count("AT\r\n\r"), MAX_COMMAND_ATTEMPTS + 1);
}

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
