#include "station/call/StopAwareDevice.h"

#include "link/modem/ModemCntrl.h"
#include "link/serial/DataRead.h"
#include "station/call/StationCall.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;

// The memory line behind the stop-aware device, with a stop asked at a chosen point of
// the line's clock.
struct StoppedLine {
    std::shared_ptr<MemoryLine> line = std::make_shared<MemoryLine>();
    std::chrono::milliseconds stopAt = std::chrono::milliseconds::max();
    bool hangingUp = false;
    StationSession session;

    StoppedLine() {
        session.UseDevice([this] {
            return std::make_unique<StopAwareDevice>(std::make_unique<MemoryDevice>(line), [this] {
                return line->Now() >= stopAt && !hangingUp;
            });
        });
    }
    ~StoppedLine() { session.ClosePort(); }
};

TEST(StopAwareDevice, AStopEndsADialWithinOneSliceAndTheHangUpGetsTheLineBack) {
    StoppedLine stopped;
    ScriptedModem modem(*stopped.line);
    AnswerLikeAWorkingModem(modem);
    modem.Answer("ATD", {""}); // the dial is never answered
    stopped.stopAt = 5s;
    ASSERT_TRUE(stopped.session.OpenPort("COM1", "9600"));
    EXPECT_EQ(ConnectModem(stopped.session, "0501234567"), 0);
    EXPECT_LT(stopped.line->Now(), 5s + StopAwareDevice::SLICE + 1ms)
        << "the dial would otherwise wait 90 s";

    stopped.hangingUp = true;
    EXPECT_EQ(DisconnectModem(stopped.session), 1);
    EXPECT_EQ(modem.Commands().back(), "AT") << "the hang-up ran to its end";
    EXPECT_GE(modem.Count("ATH"), 1);
}

TEST(StopAwareDevice, WithoutAStopAWaitRunsItsCourseInSlices) {
    StoppedLine stopped;
    stopped.line->Send("x", 120ms);
    ASSERT_TRUE(stopped.session.OpenPort("COM1", "9600"));
    ASSERT_NE(stopped.session.Port(), nullptr);
    EXPECT_EQ(stopped.session.Port()->RecvByte(200ms), 'x');
    EXPECT_EQ(stopped.line->Now(), 120ms);
    EXPECT_EQ(stopped.session.Port()->RecvByte(200ms), 0);
    EXPECT_EQ(stopped.session.Port()->LastError(), BlockSerial::ErrTimeout);
    EXPECT_EQ(stopped.line->Now(), 320ms);
}

// Two calls of one process on two lines, a stop asked: each call's hang-up keeps only its
// own line's waits running.
TEST(StopAwareDevice, AHangUpKeepsOnlyItsOwnLinesWaitsUncut) {
    bool stopAsked = false;
    MemoryPort lineA;
    MemoryPort lineB;
    ScriptedModem modemA(lineA.line());
    ScriptedModem modemB(lineB.line());
    AnswerLikeAWorkingModem(modemA);
    AnswerLikeAWorkingModem(modemB);
    const auto lineOf = [&stopAsked](const MemoryPort& port) {
        LineChoice line;
        line.device = port.Device();
        line.stopAsked = [&stopAsked] { return stopAsked; };
        return line;
    };
    StationCall callA(lineOf(lineA));
    StationCall callB(lineOf(lineB));
    ASSERT_EQ(callA.Dial({"COM1", "9600", "0501234567"}), CallResult::Connected);
    ASSERT_EQ(callB.Dial({"COM2", "9600", "0507654321"}), CallResult::Connected);
    stopAsked = true;

    // Waits of the line that is not hanging up are cut at once; the other's run their course.
    const auto waitOn = [](StationCall& call, MemoryPort& line) {
        const auto before = line.line().Now();
        call.Session().Port()->RecvByte(200ms);
        return line.line().Now() - before;
    };
    {
        const HangUpUnderway hangingUpA(callA.Session());
        EXPECT_EQ(waitOn(callA, lineA), 200ms);
        EXPECT_EQ(waitOn(callB, lineB), 0ms) << "A's hang-up does not keep B's waits uncut";
        {
            const HangUpUnderway hangingUpB(callB.Session());
            EXPECT_EQ(waitOn(callB, lineB), 200ms);
        }
        EXPECT_EQ(waitOn(callA, lineA), 200ms) << "the end of B's hang-up does not end A's";
        EXPECT_EQ(waitOn(callB, lineB), 0ms);
    }
    EXPECT_EQ(waitOn(callA, lineA), 0ms);

    // The hang-up itself marks its line: it runs to its end under the stop.
    callA.End();
    EXPECT_GE(modemA.Count("ATH"), 1);
    EXPECT_EQ(modemA.Commands().back(), "AT") << "A's hang-up ran to its end";
    EXPECT_EQ(modemB.Count("ATH"), 0);
    callB.End();
    EXPECT_EQ(modemB.Commands().back(), "AT");
}

} // namespace
} // namespace skz
