/*
 * Checks the simulated modem's command mode, which takes bytes one at a time and answers in two
 * ways. Echo, OK and ERROR come back at once, while dial results and USSD replies are handed over
 * as deferred answers with a delay, a text and a flag that tells whether the call connects. The
 * modem remembers its echo setting, the half-received line and the dial attempts made, so most
 * tests first send ATE0 to keep echo out of the expected text.
 */
#include "station-sim/ModemCommandMode.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::sim {
namespace {

using namespace std::string_literals;

struct Fed {
    std::string immediate;
    std::vector<DeferredAnswer> deferred;
};

// Gathers the answers to the whole input but leaves the modem's state in place, so successive
// calls on the same modem continue one session.
Fed Feed(ModemCommandMode& modem, std::string_view input) {
    Fed fed;
    for (const char c : input) {
        auto out = modem.Receive(static_cast<Byte>(c));
        fed.immediate += out.immediate;
        if (out.deferred) {
            fed.deferred.push_back(*out.deferred);
        }
    }
    return fed;
}

const std::string OK = "\r\nOK\r\n";
const std::string ERROR_ANSWER = "\r\nERROR\r\n";

struct LineCase {
    const char* name;
    bool echoOff;
    std::string input;
    std::string expected;
};

class CommandLineRules : public testing::TestWithParam<LineCase> {};

// With echo on, "AT\r\n\r" gives "AT\r", then OK, then "\n\r": the first CR ends the command and
// is answered before the LF arrives, and the line ended by the second CR is empty and gets no
// answer. In "ATH\r\n0\r" the leftover "0" is not an AT line, so only one OK comes back.
TEST_P(CommandLineRules, AnswerTheLines) {
    const LineCase& c = GetParam();
    ModemCommandMode modem(ModemOptions{});
    // The answer to this ATE0 is thrown away, so the expected text of such a row starts with its
    // own input.
    if (c.echoOff) {
        Feed(modem, "ATE0\r");
    }
    const Fed fed = Feed(modem, c.input);
    EXPECT_EQ(fed.immediate, c.expected);
    // Commands in this table are answered at once or not at all, even a dial without a number,
    // which is an immediate error.
    EXPECT_TRUE(fed.deferred.empty());
}

// The program's commands end in CR LF and the AT operation appends one more CR.
INSTANTIATE_TEST_SUITE_P(
    ModemCommandMode, CommandLineRules,
    testing::ValuesIn(std::vector<LineCase>{
        {"echo on repeats every byte as it comes", false, "AT\r\n\r", "AT\r" + OK + "\n\r"},
        {"echo goes off with ATE0, after its own echo", false, "ATE0\r\n\rAT\r\n\r",
         "ATE0\r" + OK + OK},
        {"echo comes back after ATE1", true, "ATE1\r\n\rAT\r", OK + "\n\rAT\r" + OK},
        {"CR LF CR gives one answer", true, "AT\r\n\r", OK},
        {"hang-up second form gives one answer", true, "ATH\r\n0\r", OK},
        {"hang-up forms", true, "ATH\r\n\rATH0\r", OK + OK},
        {"line settings with any digit", true, "AT&D1\r\n\rAT&C1\r\n\rAT&D0\rAT&C2\r",
         OK + OK + OK + OK},
        {"commands without case", true, "at\rAtE0\rat&d1\r", OK + OK + OK},
        {"non-AT lines and empty lines are ignored", true, "hello\r\r\n\r0\rDISCONNECT\r\n", ""},
        {"NUL ahead of a command is dropped", true, "DISCONNECT\r\n\0AT\r\n\r"s, OK},
        {"unknown command", true, "ATX9\r", ERROR_ANSWER},
        {"dial without a number", true, "ATD\r", ERROR_ANSWER},
        {"a line too long for the buffer is ignored", true, "AT" + std::string(300, '1') + "\r",
         ""},
    }),
    test::RowName{});

TEST(ModemCommandMode, ErrorSwitchRefusesTheNamedCommandsOnly) {
    ModemOptions options;
    // The switch and the received command differ in case on purpose: "ate0" must refuse ATE0, and
    // "AT&D1" must refuse at&d1.
    options.errorOn = {"ate0", "AT&D1"};
    ModemCommandMode modem(options);
    EXPECT_EQ(Feed(modem, "ATE0\r").immediate, "ATE0\r" + ERROR_ANSWER);
    // Echo stayed on, since ATE0 was refused.
    EXPECT_EQ(Feed(modem, "at&d1\r").immediate, "at&d1\r" + ERROR_ANSWER);
    EXPECT_EQ(Feed(modem, "AT&C1\r").immediate, "AT&C1\r" + OK);
}

TEST(ModemCommandMode, WithoutModemNothingComesBack) {
    ModemOptions options;
    options.noModem = true;
    ModemCommandMode modem(options);
    // The input covers a plain command, a dial and a USSD request, with echo never switched off,
    // so the empty result also proves that nothing is echoed.
    const Fed fed = Feed(modem, "AT\r\n\rATD123\rAT+CUSD=1,\"101#\",15\r");
    EXPECT_EQ(fed.immediate, "");
    EXPECT_TRUE(fed.deferred.empty());
}

struct DialCase {
    const char* name;
    DialOutcome outcome;
    std::string answer;
    bool connects;
};

class DialOutcomes : public testing::TestWithParam<DialCase> {};

TEST_P(DialOutcomes, AnsweredAfterTheDialDelay) {
    const DialCase& c = GetParam();
    ModemOptions options;
    options.dial = c.outcome;
    // Set to a value other than the 500 ms default, so the delay checked below can only have come
    // from the options.
    options.dialDelay = Milliseconds{250};
    ModemCommandMode modem(options);
    Feed(modem, "ATE0\r");
    const Fed fed = Feed(modem, "ATD0501234567\r");
    EXPECT_EQ(fed.immediate, "");
    // Stops here if no answer was queued, because the next checks read element 0.
    ASSERT_EQ(fed.deferred.size(), 1u) << c.answer;
    EXPECT_EQ(fed.deferred[0].delay, Milliseconds{250});
    EXPECT_EQ(fed.deferred[0].text, c.answer);
    EXPECT_EQ(fed.deferred[0].connects, c.connects);
}

INSTANTIATE_TEST_SUITE_P(ModemCommandMode, DialOutcomes,
                         testing::ValuesIn(std::vector<DialCase>{
                             {"connect", DialOutcome::Connect, "\r\nCONNECT 9600\r\n", true},
                             {"busy", DialOutcome::Busy, "\r\nBUSY\r\n", false},
                             {"no carrier", DialOutcome::NoCarrier, "\r\nNO CARRIER\r\n", false},
                         }),
                         test::RowName{});

TEST(ModemCommandMode, ANumberAnsweringOnALaterAttemptIsBusyUntilThen) {
    ModemOptions options;
    // The number is busy on its first two attempts and connects from the third on.
    options.answerOnAttempt = {{"0502222222", 3}};
    ModemCommandMode modem(options);
    Feed(modem, "ATE0\r");
    // Attempts are counted for each number apart. Dials 1 and 3 are the first two attempts of
    // 0502222222 and are busy, dial 4 is its third and connects, and dial 5 still connects. The
    // call to 0501111111 in between is not listed, so it connects at once and does not advance the
    // other count.
    const std::vector<std::pair<std::string, bool>> dials = {
        {"0502222222", false}, {"0501111111", true}, {"0502222222", false},
        {"0502222222", true},  {"0502222222", true},
    };
    for (std::size_t i = 0; i < dials.size(); ++i) {
        SCOPED_TRACE("dial " + std::to_string(i + 1) + " of " + dials[i].first);
        const Fed fed = Feed(modem, "ATD" + dials[i].first + "\r");
        ASSERT_EQ(fed.deferred.size(), 1u);
        EXPECT_EQ(fed.deferred[0].connects, dials[i].second);
        EXPECT_EQ(fed.deferred[0].text, dials[i].second ? "\r\nCONNECT 9600\r\n" : "\r\nBUSY\r\n");
    }
}

TEST(ModemCommandMode, SilentDialIsNeverAnswered) {
    ModemOptions options;
    options.dial = DialOutcome::Silent;
    ModemCommandMode modem(options);
    Feed(modem, "ATE0\r");
    // A silent dial queues no deferred answer at all, so a caller can only notice it by its own
    // timeout.
    const Fed fed = Feed(modem, "ATD123\r");
    EXPECT_EQ(fed.immediate, "");
    EXPECT_TRUE(fed.deferred.empty());
}

TEST(ModemCommandMode, UssdRequestIsAcceptedAndAnsweredLater) {
    ModemCommandMode modem(ModemOptions{});
    Feed(modem, "ATE0\r");
    const Fed fed = Feed(modem, "AT+CUSD=1,\"101#\",15\r\n\r");
    // The OK only accepts the request; the balance text follows as a separate deferred answer. The
    // trailing LF and CR bring no second OK.
    EXPECT_EQ(fed.immediate, OK);
    ASSERT_EQ(fed.deferred.size(), 1u);
    EXPECT_EQ(fed.deferred[0].delay, Milliseconds{1000});
    EXPECT_EQ(fed.deferred[0].text, "\r\n+CUSD: 0,\"Balance 12.50 UAH, bonus 3.00 UAH\",15\r\n");
    EXPECT_FALSE(fed.deferred[0].connects);

    ModemOptions other;
    other.ussdText = "Баланс 5 грн";
    ModemCommandMode otherNetwork(other);
    Feed(otherNetwork, "ATE0\r");
    // Using at(0) makes a missing reply fail the test with an exception instead of reading past an
    // empty vector.
    EXPECT_EQ(Feed(otherNetwork, "AT+CUSD=1,\"*101#\",15\r").deferred.at(0).text,
              "\r\n+CUSD: 0,\"Баланс 5 грн\",15\r\n");

    ModemOptions ucs2;
    ucs2.ussdText = "0411";
    // The scheme in the reply comes from the options, not from the 15 sent in the request, and the
    // text "0411" is passed on as it was given.
    ucs2.ussdScheme = 72;
    ModemCommandMode ucs2Network(ucs2);
    Feed(ucs2Network, "ATE0\r");
    EXPECT_EQ(Feed(ucs2Network, "AT+CUSD=1,\"*101#\",15\r").deferred.at(0).text,
              "\r\n+CUSD: 0,\"0411\",72\r\n");

    ModemOptions silent;
    silent.ussdSilent = true;
    ModemCommandMode silentNetwork(silent);
    Feed(silentNetwork, "ATE0\r");
    const Fed unanswered = Feed(silentNetwork, "AT+CUSD=1,\"*101#\",15\r");
    // A silent network still accepts the request with OK, and only the later reply is left out.
    EXPECT_EQ(unanswered.immediate, OK);
    EXPECT_TRUE(unanswered.deferred.empty());
}

TEST(ModemCommandMode, ClearLineDropsAHalfReceivedCommand) {
    ModemCommandMode modem(ModemOptions{});
    Feed(modem, "ATE0\r");
    Feed(modem, "XX");
    // Without this the next line would read "XXAT", which is not an AT line and would be ignored
    // without an answer.
    modem.ClearLine();
    EXPECT_EQ(Feed(modem, "AT\r").immediate, OK);
}

} // namespace
} // namespace skz::sim
