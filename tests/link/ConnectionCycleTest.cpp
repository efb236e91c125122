// The connection cycle the windows and skzctl share, on the in-memory line: a call that is
// or may be up is hung up once, and the port is always closed.

#include "link/modem/ConnectionCycle.h"

#include "LineBytes.h"
#include "link/serial/DataRead.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <gtest/gtest.h>
#include <string>

namespace skz {
namespace {

using namespace test;

TEST(ConnectionCycle, OnlyACallThatIsOrMayBeUpIsHungUpAndThePortIsAlwaysClosed) {
    struct Row {
        const char* name;
        std::int32_t dialled;
        bool cutShort; // a stop came during the dial
        bool hungUp;
    };
    const Row rows[] = {
        {"connected", 1, false, true},
        {"not connected", 0, false, false},
        {"no modem", -1, false, false},
        {"cut short: the call may have come up", 0, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryPort port;
        ScriptedModem modem(port.line());
        AnswerLikeAWorkingModem(modem);
        {
            ConnectionCycle cycle;
            ASSERT_TRUE(cycle.Open("COM1", "9600"));
            EXPECT_EQ(cycle.Dial([&row] { return row.dialled; }), row.dialled);
            if (row.cutShort) {
                cycle.MayBeUp();
            }
            EXPECT_NE(SerialPort, nullptr);
            cycle.HangUp();
            cycle.HangUp();
            EXPECT_EQ(port.line().Written(), row.hungUp ? kHangUp : "") << "hung up once";
            EXPECT_NE(SerialPort, nullptr) << "the port stays open until the end";
            cycle.End();
            EXPECT_EQ(SerialPort, nullptr);
        }
        EXPECT_EQ(port.line().Written(), row.hungUp ? kHangUp : "") << "nothing more at the end";
    }
}

TEST(ConnectionCycle, APortThatCannotBeOpenedLeavesNothingToEnd) {
    MemoryPort port;
    port.line().openable = false;
    ConnectionCycle cycle;
    EXPECT_FALSE(cycle.Open("COM1", "9600"));
    cycle.End();
    EXPECT_EQ(SerialPort, nullptr);
    EXPECT_EQ(port.line().Written(), "");
}

} // namespace
} // namespace skz
