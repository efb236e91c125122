#include "cli/StationCall.h"

#include "link/serial/DataRead.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <QTemporaryDir>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace skz::cli {
namespace {

using namespace test;

TEST(StationCall, APortRefusedNamesTheDeviceTheReasonAndTheGroupToJoin) {
    QTemporaryDir folder;
    const std::string device = folder.filePath("ttyUSB0").toStdString();
    std::ofstream(device).put('x');
    MemoryPort port;
    port.line().openable = false;
    port.line().failure = {"Permission denied", true};
    StationCall call;
    EXPECT_EQ(call.Dial({device, "9600", "0501234567"}), CallResult::PortFailed);
    const std::string group = ::getgrgid(::getegid())->gr_name;
    EXPECT_EQ(call.Problem(), "cannot open port " + device +
                                  ": Permission denied; to use it, join the group \"" + group +
                                  "\" that owns the device (sudo usermod -aG " + group +
                                  " $USER, then log in again)");

    port.line().failure = {"No such file or directory", false};
    EXPECT_EQ(call.Dial({"COM1", "9600", "0501234567"}), CallResult::PortFailed);
    EXPECT_EQ(call.Problem(), "cannot open port COM1 (/dev/ttyS0): No such file or directory");
}

TEST(StationCall, OnlyACallThatMayBeUpIsHungUpAndThePortIsAlwaysClosed) {
    struct Case {
        const char* modem;
        CallResult result;
        std::string problem;
        bool hungUp;
    };
    const std::vector<Case> cases = {
        {"working", CallResult::Connected, "", true},
        {"busy", CallResult::NotConnected, "the call to 0501234567 did not connect", false},
        {"silent", CallResult::NotConnected, "the modem on COM1 does not answer \"AT\" with \"OK\"",
         false},
    };
    for (const auto& c : cases) {
        MemoryPort port;
        ScriptedModem modem(port.line());
        if (std::string(c.modem) != "silent") {
            AnswerLikeAWorkingModem(modem);
        }
        if (std::string(c.modem) == "busy") {
            modem.Answer("ATD", {"\r\nBUSY\r\n"});
        }
        {
            StationCall call;
            EXPECT_EQ(call.Dial({"COM1", "9600", "0501234567"}), c.result) << c.modem;
            EXPECT_EQ(call.Problem(), c.problem);
            EXPECT_NE(SerialPort, nullptr);
        }
        EXPECT_EQ(SerialPort, nullptr) << c.modem;
        EXPECT_EQ(modem.Count("ATH") > 0, c.hungUp) << c.modem;
    }
}

} // namespace
} // namespace skz::cli
