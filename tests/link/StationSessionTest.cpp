// What a station session keeps of its call, and that closing the port forgets it.

#include "link/modbus/MbusRequest.h"
#include "link/modem/ModemCntrl.h"
#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

// The test first gives every field a value that differs from the one expected after closing, with
// the two asserts before ClosePort proving that the dial and the request were recorded.
TEST(StationSession, ClosePortForgetsTheWholeCall) {
    MemoryPort port;
    ScriptedModem modem(port.line());
    AnswerLikeAWorkingModem(modem);
    port.Open();
    StationSession& session = port.session();
    ASSERT_EQ(ConnectModem(session, "0501234567"), 1);
    // The line has one responder, so from here the station answers in the modem's place, and the
    // dial must be finished by now. The frame carries one register, 0x0258, which is 600.
    LineAnswerer station(port.line(), {":0A0302025897\r\n"});
    std::vector<std::int32_t> values(1);
    ASSERT_EQ(RunRequest(session, STATION_ADDRESS, HOLDING_REG_READ, PERIOD_ARCHREFRESH, 1, values),
              1);
    session.NoteModeCntrVar(3);
    session.NotePeriodOfCall(600);
    session.NoteArchiveStillStreaming();
    ASSERT_TRUE(session.LastDial().dialled);
    ASSERT_EQ(session.Request().CommandRq, HOLDING_REG_READ);

    session.ClosePort();
    EXPECT_EQ(session.Port(), nullptr);
    EXPECT_EQ(session.ModeCntrVar(), 0);
    EXPECT_FALSE(session.LastDial().dialled);
    EXPECT_EQ(session.LastDial().outcome, "");
    EXPECT_EQ(session.PeriodOfCall(), std::nullopt);
    EXPECT_FALSE(session.ArchiveMayStillStream());
    EXPECT_EQ(session.Request().CommandRq, 0);
    EXPECT_EQ(session.Request().MsgAscii, AsciiBuffer{}) << "the last answer is gone too";
}

// No port is opened here: the request state belongs to the session and can be taken without one.
TEST(StationSession, OneExchangeHoldsTheRequestStateAtATime) {
    StationSession session;
    RequestState* first = session.TakeRequest();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(session.TakeRequest(), nullptr) << "while the first exchange holds it";
    session.ClosePort();
    EXPECT_EQ(session.TakeRequest(), nullptr) << "closing the port does not take it away";
    session.GiveBackRequest();
    // One object serves both takers: once given back, the same pointer is handed out again.
    EXPECT_EQ(session.TakeRequest(), first);
}

} // namespace
} // namespace skz
