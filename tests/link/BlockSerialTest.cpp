/*
 * Checks the serial port's single-byte reads, its writes, and the rules by which it judges a
 * modem's answers. Each test puts bytes on an in-memory line, now or at a later time on that
 * line's clock, calls the port and compares the result, the bytes written and the clock. Since the
 * clock belongs to the line, waits of minutes can be checked to the millisecond.
 */
#include "link/serial/BlockSerial.h"

#include "RowName.h"
#include "support/MemoryLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;

// The line is shared with the device that the port owns, so a test can still script and inspect
// it. `line` must stay declared before `port`, whose initialiser uses it.
struct Serial {
    std::shared_ptr<MemoryLine> line = std::make_shared<MemoryLine>();
    BlockSerial port{std::make_unique<MemoryDevice>(line)};

    // Takes what is waiting now without letting time pass, to show what a command left for the
    // next reader.
    std::string Drain() {
        std::string rest;
        while (port.WaitingData() > 0) {
            rest += static_cast<char>(port.RecvByte(0ms));
        }
        return rest;
    }
};

TEST(RecvByte, BufferedBytesComeFirstInOrderOnePerCall) {
    Serial serial;
    serial.line->Send("ab");
    serial.line->Send("c", 5ms);
    EXPECT_EQ(serial.port.RecvByte(10ms), 'a');
    EXPECT_EQ(serial.port.LastError(), BlockSerial::ErrOk);
    EXPECT_EQ(serial.port.RecvByte(10ms), 'b');
    EXPECT_EQ(serial.port.RecvByte(10ms), 'c');
    // The two buffered bytes cost no time, and the third wait ends when its byte arrives at 5 ms,
    // not after its full 10 ms.
    EXPECT_EQ(serial.line->Now(), 5ms);
}

TEST(RecvByte, SilenceGivesZeroWithTheTimeOutCode) {
    Serial serial;
    // 0 may also be a received byte, so only LastError tells silence from data.
    EXPECT_EQ(serial.port.RecvByte(10ms), 0);
    EXPECT_EQ(serial.port.LastError(), BlockSerial::ErrTimeout);
    EXPECT_EQ(serial.line->Now(), 10ms);
    EXPECT_EQ(serial.port.RecvByte(0ms), 0);
    EXPECT_EQ(serial.port.LastError(), BlockSerial::ErrTimeout);
    EXPECT_EQ(serial.line->Now(), 10ms) << "a wait of 0 must not wait";
}

TEST(RecvByte, AFailedDeviceIsNotATimeOut) {
    Serial serial;
    serial.line->Send("x");
    serial.line->Vanish();
    // The device failure outranks the "x" that had already arrived, and it is reported at once
    // instead of after 10 ms.
    EXPECT_EQ(serial.port.RecvByte(10ms), 0);
    EXPECT_EQ(serial.port.LastError(), BlockSerial::ErrDevice);
    EXPECT_EQ(serial.line->Now(), 0ms);
    serial.port.SendByte('A');
    EXPECT_EQ(serial.port.LastError(), BlockSerial::ErrDevice);
}

TEST(SendString, WritesTheBytesExactly) {
    Serial serial;
    // The length is given because the zero byte belongs to the data: ten letters, CR, LF and the
    // zero make 13. Without it the text would end before the zero.
    serial.port.SendString(std::string_view("DISCONNECT\r\n\0", 13));
    EXPECT_EQ(serial.line->Written(), std::string("DISCONNECT\r\n\0", 13));
    EXPECT_EQ(serial.port.LastError(), BlockSerial::ErrOk);
}

struct AnswerCase {
    std::string name;
    std::string modemSends;
    bool result;
    std::string leftOver; // what the next reads still see
};

class ATCommandAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(ATCommandAnswer, LineRules) {
    const auto& [name, modemSends, result, leftOver] = GetParam();
    Serial serial;
    serial.line->Send(modemSends, 30ms);
    serial.port.ATCommand("AT\r\n");
    EXPECT_EQ(serial.port.ATResult(), result);
    // ATCommand adds a CR to whatever it is given, even to a command that already has a line end.
    EXPECT_EQ(serial.line->Written(), "AT\r\n\r");
    EXPECT_EQ(serial.Drain(), leftOver);
}

// A line decides only when it is complete and exactly OK or ERROR; other lines are passed over. CR
// LF and LF CR each count as one line end, so nothing of the pair is left behind. In "OK\r\rX" the
// second CR is no partner of the first and stays with the X for the next read.
INSTANTIATE_TEST_SUITE_P(Answers, ATCommandAnswer,
                         testing::ValuesIn(std::vector<AnswerCase>{
                             {"verbose OK", "\r\nOK\r\n", true, ""},
                             {"echo then OK", "AT\r\r\nOK\r\n", true, ""},
                             {"bare OK CR", "OK\r", true, ""},
                             {"bare OK LF", "OK\n", true, ""},
                             {"LF CR pairs", "\n\rOK\n\r", true, ""},
                             {"ERROR", "\r\nERROR\r\n", false, ""},
                             {"OK is a whole line", "\r\nOKAY\r\n", false, ""},
                             {"case counts", "\r\nok\r\n", false, ""},
                             {"other lines skipped", "\r\nRING\r\n+CREG: 1\r\nOK\r\n", true, ""},
                             {"unfinished line is no answer", "\r\nOK", false, ""},
                             {"data after the deciding line stays", "\r\nOK\r\n+CUSD: 0\r\n", true,
                              "+CUSD: 0\r\n"},
                             {"a lone CR ending OK keeps the next CR", "OK\r\rX", true, "\rX"},
                         }),
                         RowName{});

TEST(ATCommand, SilenceLimitRestartsWithEveryByte) {
    Serial serial;
    for (int i = 1; i <= 20; ++i) {
        serial.line->Send("x", i * 900ms);
    }
    // The last byte before this comes at 18000 ms and the answer at 18999 ms. No gap reaches a
    // second, though the whole takes nearly 19.
    serial.line->Send("\r\nOK\r\n", 20 * 900ms + 999ms);
    serial.port.ATCommand("AT");
    EXPECT_TRUE(serial.port.ATResult());

    Serial silent;
    silent.line->Send("\r\nRING", 500ms);
    silent.port.ATCommand("AT");
    EXPECT_FALSE(silent.port.ATResult());
    // RING decides nothing, so the command ends one full silence limit after the last byte.
    EXPECT_EQ(silent.line->Now(), 500ms + silent.port.AtTimeout());
}

TEST(ATCommand, ALongLineWithoutEndIsHeldInBoundedMemory) {
    Serial serial;
    serial.line->Send(std::string(100000, 'z') + "\r\nOK\r\n", 1ms);
    const auto answer = serial.port.ATCommand("AT");
    EXPECT_TRUE(serial.port.ATResult());
    // The answer returned is cut far below the 100000 characters received, yet the OK behind them
    // is still found.
    EXPECT_LT(answer.size(), 5000u);
}

struct DialCase {
    const char* name;
    std::string modemSends;
    std::chrono::milliseconds after;
    bool connected;
    // The line's clock when ATConnect returns: the arrival of a deciding line, or the end of the
    // silence.
    std::chrono::milliseconds endsAt;
};

class ATConnectAnswer : public testing::TestWithParam<DialCase> {};

TEST_P(ATConnectAnswer, DecidingLinesAndTheNinetySecondSilence) {
    const auto& [name, modemSends, after, connected, endsAt] = GetParam();
    Serial serial;
    serial.line->Send(modemSends, after);
    serial.port.ATConnect("ATD0501234567");
    EXPECT_EQ(serial.port.ATResult(), connected);
    EXPECT_EQ(serial.line->Now(), endsAt);
    EXPECT_EQ(serial.line->Written(), "ATD0501234567\r");
}

// The silence is counted from the last received byte: NO ANSWER at 30 s does not decide, so that
// dial ends at 120 s.
constexpr auto kDialWait = 90 * 1000ms;

INSTANTIATE_TEST_SUITE_P(Answers, ATConnectAnswer,
                         testing::ValuesIn(std::vector<DialCase>{
                             {"CONNECT 9600", "\r\nCONNECT 9600\r\n", 12s, true, 12s},
                             {"CONNECT", "\r\nCONNECT\r\n", 1s, true, 1s},
                             {"NO CARRIER", "\r\nNO CARRIER\r\n", 40s, false, 40s},
                             {"BUSY", "\r\nBUSY\r\n", 3s, false, 3s},
                             {"NO DIALTONE", "\r\nNO DIALTONE\r\n", 1s, false, 1s},
                             {"ERROR", "\r\nERROR\r\n", 1s, false, 1s},
                             {"NO ANSWER waits on", "\r\nNO ANSWER\r\n", 30s, false,
                              30s + kDialWait},
                             {"silence", "", 0s, false, kDialWait},
                         }),
                         RowName{});

TEST(ATConnect, AModemTalkingUnaskedCannotHoldTheDialForEver) {
    Serial serial;
    // A line every 5 s up to 500 s keeps restarting the 90 s of silence, so only the overall limit
    // can end this dial.
    for (int i = 1; i <= 100; ++i) {
        serial.line->Send("\r\n+CSQ: 17,99\r\n", i * 5s);
    }
    serial.port.ATConnect("ATD0501234567");
    EXPECT_FALSE(serial.port.ATResult());
    EXPECT_EQ(serial.line->Now(), BlockSerial::DIAL_LIMIT);
}

TEST(ATConnect, TheDataCallStartsRightAfterTheConnectLine) {
    Serial serial;
    serial.line->Send("\r\nCONNECT 9600\r\n:0A03", 2s);
    serial.port.ATConnect("ATD1");
    EXPECT_TRUE(serial.port.ATResult());
    // The bytes behind the CONNECT line already belong to the data call, so the dial must not read
    // past that line's end.
    EXPECT_EQ(serial.Drain(), ":0A03");
}

TEST(DTR, FollowsTheCallsAndADeviceWithoutModemLinesIsNoError) {
    Serial serial;
    serial.port.DTR(true);
    EXPECT_EQ(serial.line->Dtr(), true);
    serial.port.DTR(false);
    EXPECT_EQ(serial.line->Dtr(), false);

    Serial pty;
    // Such a device has no DTR to set. The call must pass without an error that would spoil the
    // next command.
    pty.line->hasModemLines = false;
    pty.port.DTR(true);
    pty.line->Send("\r\nOK\r\n");
    pty.port.ATCommand("AT");
    EXPECT_TRUE(pty.port.ATResult());
}

} // namespace
} // namespace skz
