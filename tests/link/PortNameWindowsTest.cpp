// On Windows a port name is the system's own: "Preset.ini" cannot send it elsewhere.

#include "link/serial/PortName.h"
#include "support/MemoryLine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace skz {
namespace {

TEST(PortNameOnWindows, ComNamesAreUsedAsTheyStandWhateverThePresetsSay) {
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / "skz-port-name-windows";
    fs::create_directories(folder);
    fs::current_path(folder);
    std::ofstream(folder / "Preset.ini") << "[PORTS]\r\nCOM1=/dev/ttyUSB0\r\n";
    for (const char* name : {"COM1", "COM7", "COM12", "\\\\.\\COM3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ResolvePortDevice(name), name);
    }
    test::MemoryPort port;
    port.Open();
    EXPECT_EQ(port.line().openedName, "COM1");
    fs::current_path(previous);
    fs::remove_all(folder);
}

} // namespace
} // namespace skz
