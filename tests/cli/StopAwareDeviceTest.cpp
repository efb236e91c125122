/*
 * Runs a StationSession on a StopAwareDevice wrapped round a memory line and measures waits by
 * that line's clock. One test asks for a stop in the middle of a dial and then hangs up on the
 * same session; the other asks for none and checks that waiting in slices alters neither the data
 * nor the timing.
 */
#include "cli/common/StopAwareDevice.h"

#include "link/modem/ModemCntrl.h"
#include "link/serial/DataRead.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <gtest/gtest.h>

namespace skz::cli {
namespace {

using namespace test;

// The memory line behind the stop-aware device, with a stop asked at a chosen point of
// the line's clock.
struct StoppedLine {
    std::shared_ptr<MemoryLine> line = std::make_shared<MemoryLine>();
    std::chrono::milliseconds stopAt = std::chrono::milliseconds::max();
    // Lifts the stop for the hang-up. The clock is already past stopAt by then, so its commands
    // would otherwise be cut short as well.
    bool hangingUp = false;
    StationSession session;

    StoppedLine() {
        SetDeviceFactory([this] {
            return std::make_unique<StopAwareDevice>(std::make_unique<MemoryDevice>(line), [this] {
                return line->Now() >= stopAt && !hangingUp;
            });
        });
    }
    ~StoppedLine() {
        // The device's stop check and the factory both hold this object's address, so the port is
        // closed and the factory replaced before the members go away.
        session.ClosePort();
        SetDeviceFactory({});
    }
};

TEST(StopAwareDevice, AStopEndsADialWithinOneSliceAndTheHangUpGetsTheLineBack) {
    StoppedLine stopped;
    ScriptedModem modem(*stopped.line);
    AnswerLikeAWorkingModem(modem);
    modem.Answer("ATD", {""}); // the dial is never answered
    stopped.stopAt = 5s;
    ASSERT_TRUE(stopped.session.OpenPort("COM1", "9600"));
    EXPECT_EQ(ConnectModem(stopped.session, "0501234567"), 0);
    // A stop at 5 s may fall just after a slice has begun, so up to one more slice can pass before
    // it is noticed.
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
    ASSERT_NE(stopped.session.SerialPort, nullptr);
    EXPECT_EQ(stopped.session.SerialPort->RecvByte(200ms), 'x');
    EXPECT_EQ(stopped.line->Now(), 120ms);
    // Nothing more arrives, so the full 200 ms pass after the byte at 120 ms: the clock must read
    // exactly 320 ms, with no time added by the slices.
    EXPECT_EQ(stopped.session.SerialPort->RecvByte(200ms), 0);
    EXPECT_EQ(stopped.session.SerialPort->LastError(), BlockSerial::ErrTimeout);
    EXPECT_EQ(stopped.line->Now(), 320ms);
}

} // namespace
} // namespace skz::cli
