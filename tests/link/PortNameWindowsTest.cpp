// On Windows a port name is the system's own: "Preset.ini" cannot send it elsewhere.

#include "RowName.h"
#include "link/serial/PortName.h"
#include "support/MemoryLine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

namespace fs = std::filesystem;

// The current folder holds a presets file that maps COM1 elsewhere.
class PortNameOnWindows : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder);
        fs::current_path(folder);
        std::ofstream(folder / "Preset.ini") << "[PORTS]\r\nCOM1=/dev/ttyUSB0\r\n";
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    const fs::path previous = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / "skz-port-name-windows";
};

TEST_F(PortNameOnWindows, ThePortOpensTheComNameWhateverThePresetsSay) {
    test::MemoryPort port;
    port.Open();
    EXPECT_EQ(port.line().openedName, "COM1");
}

struct ComName {
    const char* name;
    const char* port;
};

class ComNameOnWindows : public PortNameOnWindows, public testing::WithParamInterface<ComName> {};

TEST_P(ComNameOnWindows, IsUsedAsItStandsWhateverThePresetsSay) {
    EXPECT_EQ(ResolvePortDevice(GetParam().port), GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(Names, ComNameOnWindows,
                         testing::ValuesIn(std::vector<ComName>{
                             {"COM1", "COM1"},
                             {"COM7", "COM7"},
                             {"COM12", "COM12"},
                             {"device path of COM3", "\\\\.\\COM3"},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz
