/*
 * Checks how a session opens, closes, reads and writes its serial port, on a line held in memory
 * instead of a device. OpenPort takes a port name and a speed text, and the tests look both at
 * what reached the line, such as the configured baud, and at what stayed in the session, such as
 * the port pointer and the last failure. The byte calls are run on a working, a failed and a
 * closed port in turn. The mapping from port name to device path needs no port and is checked by a
 * table alone.
 */
#include "link/serial/DataRead.h"

#include "RowName.h"
#include "link/serial/PortName.h"
#include "support/MemoryLine.h"

#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace skz {
namespace {

using namespace test;

struct SpeedCase {
    const char* name;
    std::string speed;
    // Speed expected on the line. Text that is not a plain number within 32 bits falls back to
    // 9600, so "1e5" must come out neither as 1 nor as 100000.
    std::int32_t baud;
};

class OpenPortSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(OpenPortSpeed, SpeedTextAndLineSettings) {
    const auto& [name, speed, baud] = GetParam();
    MemoryPort port;
    EXPECT_TRUE(port.session().OpenPort("COM1", speed));
    EXPECT_EQ(port.line().configuredBaud, baud);
    EXPECT_NE(port.session().Port(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Speeds, OpenPortSpeed,
                         testing::ValuesIn(std::vector<SpeedCase>{
                             {"115200", "115200", 115200},
                             {"9600", "9600", 9600},
                             {"56000", "56000", 56000},
                             {"empty", "", 9600},
                             {"letters", "fast", 9600},
                             {"trailing blank", "9600 ", 9600},
                             {"exponent", "1e5", 9600},
                             {"beyond 32 bit", "99999999999", 9600},
                         }),
                         RowName{});

TEST(OpenPort, NothingStaysOpenWhenTheDeviceFails) {
    MemoryPort missing;
    missing.line().openable = false;
    EXPECT_FALSE(missing.session().OpenPort("COM3", "9600"));
    EXPECT_EQ(missing.session().Port(), nullptr);
    EXPECT_FALSE(missing.line().configuredBaud.has_value()) << "not configured after a failed open";

    MemoryPort refusing;
    // Here the open succeeds and the line settings fail, so OpenPort has to let go of a port it
    // already holds.
    refusing.line().configurable = false;
    EXPECT_FALSE(refusing.session().OpenPort("COM1", "115200"));
    EXPECT_EQ(refusing.session().Port(), nullptr);
}

TEST(OpenPort, AFailureSaysWhichDeviceAndWhy) {
    const auto device = std::filesystem::temp_directory_path() / "skz-data-read-test-device";
    // A real file, because the failure names the group that owns the device path. The test process
    // creates it, so it normally carries that process's effective group.
    std::ofstream(device).put('x');
    MemoryPort refused;
    refused.line().openable = false;
    // The checks below show the order of the fields: reason, access denied, in use, holder.
    refused.line().failure = {"Permission denied", true, false, {}};
    EXPECT_FALSE(refused.session().OpenPort(device.string(), "9600"));
    const auto& failure = refused.session().LastPortOpenFailure();
    EXPECT_EQ(failure.device, device.string());
    EXPECT_EQ(failure.reason, "Permission denied");
    EXPECT_TRUE(failure.accessDenied);
    const group* mine = ::getgrgid(::getegid());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(failure.deviceGroup, mine->gr_name) << "the group that owns the device";
    EXPECT_FALSE(failure.joiningGroupHelps) << "the user is in it already";
    EXPECT_FALSE(failure.inUse);

    MemoryPort held;
    held.line().openable = false;
    held.line().failure = {"The device is already in use", false, true, "minicom, PID 4711"};
    EXPECT_FALSE(held.session().OpenPort(device.string(), "9600"));
    EXPECT_TRUE(held.session().LastPortOpenFailure().inUse);
    EXPECT_FALSE(held.session().LastPortOpenFailure().accessDenied);
    EXPECT_EQ(held.session().LastPortOpenFailure().holder, "minicom, PID 4711");
    EXPECT_EQ(held.session().LastPortDevice(), device.string());

    MemoryPort missing;
    missing.line().openable = false;
    missing.line().failure = {"No such file or directory", false, false, {}};
    // There is no file at this path whose group could be looked up, so the group stays empty while
    // the path is still reported.
    EXPECT_FALSE(missing.session().OpenPort("/dev/skz-no-such-device", "9600"));
    EXPECT_EQ(missing.session().LastPortOpenFailure().device, "/dev/skz-no-such-device");
    EXPECT_FALSE(missing.session().LastPortOpenFailure().accessDenied);
    EXPECT_EQ(missing.session().LastPortOpenFailure().deviceGroup, "");
    std::filesystem::remove(device);
}

TEST(OpenPort, ClosePortReleasesIt) {
    MemoryPort port;
    port.Open();
    port.session().ClosePort();
    EXPECT_EQ(port.session().Port(), nullptr);
    // Closing a port that is already closed must do no harm.
    port.session().ClosePort();
}

TEST(BytePrimitives, ResultCodes) {
    MemoryPort port;
    port.line().Send("Z");
    port.Open();
    // 0xAA is neither the byte sent nor 0, so the checks prove that GetOneByte writes its argument
    // in both cases: the byte read, or 0 when none came.
    Byte byte = 0xAA;
    EXPECT_EQ(port.session().GetOneByte(byte), 1);
    EXPECT_EQ(byte, 'Z');
    byte = 0xAA;
    EXPECT_EQ(port.session().GetOneByte(byte), 0);
    EXPECT_EQ(byte, 0);
    // The first read found its byte waiting and took no time; the second waited one full
    // WAIT_BYTE.
    EXPECT_EQ(port.line().Now(), std::chrono::milliseconds(ModBusDef::WAIT_BYTE));
    EXPECT_EQ(port.session().PutOneByte('Q'), 0);
    EXPECT_EQ(port.line().Written(), "Q");

    port.line().Vanish();
    EXPECT_EQ(port.session().GetOneByte(byte), 0) << "a failed device reads as no byte";
    EXPECT_NE(port.session().PutOneByte('Q'), 0);

    port.session().ClosePort();
    byte = 0xAA;
    EXPECT_EQ(port.session().GetOneByte(byte), 0);
    EXPECT_EQ(byte, 0);
    // Without a port the result is exactly -1; for a failed device the test asks only for
    // something other than 0.
    EXPECT_EQ(port.session().PutOneByte('Q'), -1);
}

struct PortNameCase {
    const char* name;
    std::string portName;
    std::string device;
};

class PortNameDevice : public testing::TestWithParam<PortNameCase> {};

// COM numbers count from 1 and ttyS numbers from 0, so COM10 becomes /dev/ttyS9. COM0 would lead
// to -1 and is passed through unchanged, as are the names in the table that are not upper-case COM
// with a number.
TEST_P(PortNameDevice, ComNumbersMapToSerialDevices) {
    EXPECT_EQ(SystemPortDevice(GetParam().portName), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(Names, PortNameDevice,
                         testing::ValuesIn(std::vector<PortNameCase>{
                             {"COM1", "COM1", "/dev/ttyS0"},
                             {"COM7", "COM7", "/dev/ttyS6"},
                             {"COM10", "COM10", "/dev/ttyS9"},
                             {"COM0 kept", "COM0", "COM0"},
                             {"COMx kept", "COMx", "COMx"},
                             {"COM without number kept", "COM", "COM"},
                             {"lower case kept", "com1", "com1"},
                             {"a path kept", "/tmp/sim/tty", "/tmp/sim/tty"},
                         }),
                         RowName{});

} // namespace
} // namespace skz
