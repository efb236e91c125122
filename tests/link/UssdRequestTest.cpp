/*
 * Checks both halves of a USSD request: building the modem command from a code, and waiting for
 * the answer. UssdCommand yields no command at all for a code it refuses. The wait runs on the
 * virtual clock of a MemoryPort, so a 60-second limit costs no real time and the end of the wait
 * can be compared exactly.
 */
#include "link/modem/UssdRequest.h"

#include "link/modem/UssdWait.h"
#include "support/MemoryLine.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace std::chrono_literals;

TEST(UssdCommand, CarriesTheCodeAndRefusesWhatCouldInjectACommand) {
    EXPECT_EQ(UssdCommand("*101#"), "AT+CUSD=1,\"*101#\",15\r\n");
    EXPECT_EQ(UssdCommand("101#"), "AT+CUSD=1,\"101#\",15\r\n");
    // The length limit is inclusive: 32 characters pass, and the 33 in the list below are refused.
    EXPECT_EQ(UssdCommand(std::string(32, '#')).has_value(), true);
    for (const std::string& refused :
         std::vector<std::string>{"", "*101#\"\r\nATD0800", "*101#\r", "*1 01#", "*101#,15",
                                  std::string(33, '1'), "*１０１#"}) {
        EXPECT_FALSE(UssdCommand(refused).has_value()) << refused;
    }
}

// The answer as the wait collects it; the virtual clock tells how long the wait lasted.
struct Waited {
    UssdAnswer answer;
    std::string shown;
    std::chrono::milliseconds at;
};

Waited Await(test::MemoryPort& port, const std::function<bool()>& stopped) {
    std::string shown;
    UssdAnswer answer = AwaitUssdAnswer(port.session(), 60s, stopped,
                                        [&shown](const UssdPiece& piece) { shown += piece.text; });
    return {answer, shown, port.line().Now()};
}

TEST(UssdWait, EndsWithTheCusdLineOrTheWaitOrAStop) {
    {
        test::MemoryPort port;
        port.Open();
        port.line().Send("\r\n+CUSD: 0,\"Balance 12.50\",15\r\n", 5s);
        port.line().Send("OK\r\n", 10s);
        const Waited waited = Await(port, [] { return false; });
        EXPECT_TRUE(waited.answer.Complete());
        EXPECT_EQ(waited.answer.LastLine(), "+CUSD: 0,\"Balance 12.50\",15");
        // The pieces shown on the way come without blanks, while LastLine keeps them.
        EXPECT_EQ(waited.shown, "+CUSD:0,\"Balance12.50\",15");
        EXPECT_EQ(waited.at, 5s) << "the line after the answer is not waited for";
    }
    {
        test::MemoryPort port;
        port.Open();
        // Text without a line end counts as answered but not complete, so the wait uses up its
        // full 60 seconds.
        port.line().Send("+CUSD: 0,\"Bal", 1s);
        const Waited waited = Await(port, [] { return false; });
        EXPECT_TRUE(waited.answer.Answered());
        EXPECT_FALSE(waited.answer.Complete());
        EXPECT_EQ(waited.at, 60s);
    }
    {
        test::MemoryPort port;
        port.Open();
        port.line().Send("+CUSD: 0,\"Balance\",15\r\n", 5s);
        int looks = 0;
        // The first look says go on and the second says stop, well before the answer due at 5 s.
        const Waited waited = Await(port, [&looks] { return ++looks > 1; });
        EXPECT_FALSE(waited.answer.Answered());
        EXPECT_LT(waited.at, 1s) << "a stop is seen within one short wait";
    }
}

} // namespace
} // namespace skz
