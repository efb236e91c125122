/*
 * Drives StationCall over an in-memory serial line and checks the result of Dial, the text
 * DialProblem makes from Failure, and whether a hang-up was sent. The first test makes the port
 * itself refuse to open and reuses one call object, changing the line's failure between dials. The
 * parameterized test lets the port open and varies the modem's answers instead, counting hang-up
 * commands once the call object is gone.
 */
#include "RowName.h"
#include "cli/common/CallProblem.h"
#include "link/serial/DataRead.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <QTemporaryDir>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace skz::cli {
namespace {

using namespace test;

LineChoice LineOn(const MemoryPort& port) {
    LineChoice line;
    line.device = port.Device();
    return line;
}

TEST(StationCall, APortRefusedNamesTheDeviceTheReasonAndOnlyAGroupThatHelps) {
    QTemporaryDir folder;
    // The device is a real file because the group advice depends on which group owns it on disk;
    // the chown below changes the expected text.
    const std::string device = folder.filePath("ttyUSB0").toStdString();
    std::ofstream(device).put('x');
    MemoryPort port;
    port.line().openable = false;
    port.line().failure = {"Permission denied", true, false, {}};
    StationCall call(LineOn(port));
    // The device's group is the user's own: joining it would change nothing.
    EXPECT_EQ(call.Dial({device, "9600", "0501234567"}), CallResult::PortFailed);
    EXPECT_EQ(DialProblem(call.Failure()), "cannot open port " + device + ": Permission denied");

    // A group the user is not in (only root can give a file to it here).
    const group* dialout = ::getgrnam("dialout");
    // Without root, a dialout group or a successful chown, this part is skipped and the test goes
    // on. The null check has to come before gr_gid is read.
    if (::geteuid() == 0 && dialout != nullptr &&
        ::chown(device.c_str(), 0, dialout->gr_gid) == 0) {
        EXPECT_EQ(call.Dial({device, "9600", "0501234567"}), CallResult::PortFailed);
        EXPECT_EQ(DialProblem(call.Failure()),
                  "cannot open port " + device +
                      ": Permission denied; to use it, join the group "
                      "\"dialout\" that owns the device (sudo usermod -aG "
                      "dialout $USER, then log in again)");
    }

    // The first flag is now false, so no group advice is expected even if the file still belongs
    // to dialout. The second flag brings in the text about the other program, with the last field
    // in brackets.
    port.line().failure = {"The device is already in use", false, true, "minicom, PID 4711"};
    EXPECT_EQ(call.Dial({device, "9600", "0501234567"}), CallResult::PortFailed);
    EXPECT_EQ(DialProblem(call.Failure()),
              "cannot open port " + device +
                  ": The device is already in use; the port is in use by "
                  "another program (minicom, PID 4711)");

    port.line().failure = {"No such file or directory", false, false, {}};
    // A COM name is reported together with the device path it maps to, while a path given directly
    // stands alone.
    EXPECT_EQ(call.Dial({"COM1", "9600", "0501234567"}), CallResult::PortFailed);
    EXPECT_EQ(DialProblem(call.Failure()),
              "cannot open port COM1 (/dev/ttyS0): No such file or directory");
}

struct ModemRow {
    const char* name; // the modem: working, busy or silent
    CallResult result;
    std::string problem;
    bool hungUp;
};

struct CallEnd : ::testing::TestWithParam<ModemRow> {};

TEST_P(CallEnd, HangsUpOnlyACallThatMayBeUpAndAlwaysClosesThePort) {
    const ModemRow& row = GetParam();
    MemoryPort port;
    ScriptedModem modem(port.line());
    // A silent modem gets no script, so even the first AT goes unanswered and the dial fails
    // there.
    if (std::string(row.name) != "silent") {
        AnswerLikeAWorkingModem(modem);
    }
    // Set after the working answers, so that BUSY is what stands for ATD while the commands before
    // it still succeed.
    if (std::string(row.name) == "busy") {
        modem.Answer("ATD", {"\r\nBUSY\r\n"});
    }
    {
        // The inner scope destroys the call before ATH is counted, so a hang-up sent during
        // destruction would count too.
        StationCall call(LineOn(port));
        EXPECT_EQ(call.Dial({"COM1", "9600", "0501234567"}), row.result);
        EXPECT_EQ(DialProblem(call.Failure()), row.problem);
        // The port stays open after a failed dial as well; End is what closes it in all three
        // rows.
        EXPECT_NE(call.Session().Port(), nullptr);
        call.End();
        EXPECT_EQ(call.Session().Port(), nullptr);
    }
    EXPECT_EQ(modem.Count("ATH") > 0, row.hungUp);
}

INSTANTIATE_TEST_SUITE_P(Modems, CallEnd,
                         ::testing::ValuesIn(std::vector<ModemRow>{
                             {"working", CallResult::Connected, "", true},
                             {"busy", CallResult::NotConnected,
                              "the call to 0501234567 did not connect: BUSY after 0 s", false},
                             {"silent", CallResult::NotConnected,
                              "the modem on COM1 (/dev/ttyS0) does not answer \"AT\" with \"OK\"",
                              false},
                         }),
                         RowName{});

} // namespace
} // namespace skz::cli
