// The connection cycle the windows and skzctl share, on the in-memory line: a call that is
// or may be up is hung up once, and the port is always closed.

#include "link/modem/ConnectionCycle.h"

#include "LineBytes.h"
#include "RowName.h"
#include "link/serial/DataRead.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace test;

// One dial outcome and whether the cycle then owes the line a hang-up.
struct CycleRow {
    const char* name;
    // What the dial function gives back: 1 for a call that is up, 0 for none, -1 without a modem.
    // Dial must pass it on unchanged.
    std::int32_t dialled;
    bool cutShort; // a stop came during the dial
    bool hungUp;
};

class ConnectionCycleCall : public testing::TestWithParam<CycleRow> {};

TEST_P(ConnectionCycleCall, OnlyACallThatIsOrMayBeUpIsHungUpAndThePortIsAlwaysClosed) {
    const auto& row = GetParam();
    MemoryPort port;
    ScriptedModem modem(port.line());
    AnswerLikeAWorkingModem(modem);
    {
        // The cycle lives in its own block, so its destructor has run before the last check, which
        // then covers End and the destructor together.
        ConnectionCycle cycle(port.session());
        ASSERT_TRUE(cycle.Open("COM1", "9600"));
        EXPECT_EQ(cycle.Dial([&row] { return row.dialled; }), row.dialled);
        if (row.cutShort) {
            // Turns a dial result of 0 into a call that has to be hung up: 0 alone leaves the line
            // empty, 0 with the stop expects kHangUp.
            cycle.MayBeUp();
        }
        EXPECT_NE(port.session().Port(), nullptr);
        cycle.HangUp();
        cycle.HangUp();
        EXPECT_EQ(port.line().Written(), row.hungUp ? kHangUp : "") << "hung up once";
        EXPECT_NE(port.session().Port(), nullptr) << "the port stays open until the end";
        cycle.End();
        EXPECT_EQ(port.session().Port(), nullptr);
    }
    EXPECT_EQ(port.line().Written(), row.hungUp ? kHangUp : "") << "nothing more at the end";
}

INSTANTIATE_TEST_SUITE_P(Dials, ConnectionCycleCall,
                         testing::ValuesIn(std::vector<CycleRow>{
                             {"connected", 1, false, true},
                             {"not connected", 0, false, false},
                             {"no modem", -1, false, false},
                             {"cut short: the call may have come up", 0, true, true},
                         }),
                         test::RowName{});

// A cycle on a working modem whose port is open, ended by a fault.
class ConnectionCycleEnd : public testing::Test {
protected:
    // The body runs after the members below are built, so the modem it scripts is already attached
    // to the line.
    ConnectionCycleEnd() { AnswerLikeAWorkingModem(modem); }

    MemoryPort port;
    ScriptedModem modem{port.line()};
    // Optional so that a test can end the cycle early with reset(). Declared last, it is destroyed
    // first, while the port it uses still exists.
    std::optional<ConnectionCycle> cycle{port.session()};
};

TEST_F(ConnectionCycleEnd, ADialEndedByAFaultIsHungUpAtTheEnd) {
    ASSERT_TRUE(cycle->Open("COM1", "9600"));
    EXPECT_THROW(cycle->Dial([]() -> std::int32_t { throw std::runtime_error("fault"); }),
                 std::runtime_error);
    // Runs the destructor with no End before it. The dial gave no result, so the cycle has to
    // count the call as possibly up.
    cycle.reset();
    EXPECT_EQ(port.line().Written(), kHangUp) << "the call may have come up";
}

TEST_F(ConnectionCycleEnd, ADeviceThatThrowsWhileHangingUpLeavesEndQuietlyAndThePortClosed) {
    ASSERT_TRUE(cycle->Open("COM1", "9600"));
    cycle->Dial([] { return 1; });
    // Set only after a dial of 1, so the write that throws is the hang-up End still owes.
    port.line().ThrowOnWrite();
    EXPECT_NO_THROW(cycle->End()) << "End runs from destructors while a fault unwinds";
    EXPECT_FALSE(port.session().PortOpen());
}

TEST(ConnectionCycle, APortThatCannotBeOpenedLeavesNothingToEnd) {
    MemoryPort port;
    port.line().openable = false;
    ConnectionCycle cycle(port.session());
    EXPECT_FALSE(cycle.Open("COM1", "9600"));
    cycle.End();
    EXPECT_EQ(port.session().Port(), nullptr);
    EXPECT_EQ(port.line().Written(), "");
}

} // namespace
} // namespace skz
