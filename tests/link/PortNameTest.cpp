// A port name goes through [PORTS] of "Preset.ini" in the current folder first, on every
// platform; only a name the file does not map is the system's (SystemPortDevice).

#include "link/serial/PortName.h"

#include "RowName.h"
#include "support/MemoryLine.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace skz {
namespace {

namespace fs = std::filesystem;

// Runs in a folder of its own, holding the presets file of the row, if any.
class PortNameThroughPresets : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        fs::current_path(folder.path().toStdString());
    }
    void TearDown() override { fs::current_path(previous); }
    static void WritePresets(const std::string& text) {
        std::ofstream("Preset.ini", std::ios::binary) << text;
    }

    const fs::path previous = fs::current_path();
    QTemporaryDir folder;
};

struct PresetsRow {
    const char* name;
    std::optional<std::string> presets; // none: no presets file
    std::string port;
    std::optional<std::string> device; // none: the system's device of the name
};

class PortNameRow : public PortNameThroughPresets,
                    public testing::WithParamInterface<PresetsRow> {};

TEST_P(PortNameRow, ResolvesToTheDevice) {
    const PresetsRow& row = GetParam();
    if (row.presets) {
        WritePresets(*row.presets);
    }
    EXPECT_EQ(ResolvePortDevice(row.port), row.device.value_or(SystemPortDevice(row.port)));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PortNameRow,
    testing::ValuesIn(std::vector<PresetsRow>{
        {"no presets file", std::nullopt, "COM1", std::nullopt},
        {"a presets file without the section", "[PHONE]\r\nNUMBER1=1\r\n", "COM1", std::nullopt},
        {"a USB modem on COM12 behind COM1", "[PORTS]\r\nCOM1=COM12\r\n", "COM1", "COM12"},
        {"a Linux device behind COM1", "[PORTS]\r\nCOM1=/dev/ttyUSB0\r\n", "COM1", "/dev/ttyUSB0"},
        {"a device path of Windows", "[PORTS]\r\nCOM2=\\\\.\\COM15\r\n", "COM2", "\\\\.\\COM15"},
        {"section and name in any case, blanks trimmed",
         "[PHONE]\r\nNUMBER1=1\r\n\r\n[ports]\r\n com1 = COM12 \r\n", "COM1", "COM12"},
        {"an empty entry names no device", "[PORTS]\r\nCOM2=\r\n", "COM2", std::nullopt},
        {"another port's entry", "[PORTS]\r\nCOM1=COM12\r\n", "COM3", std::nullopt},
        {"the same name in another section", "[TRACE]\r\nCOM1=COM12\r\n", "COM1", std::nullopt},
        {"a name beyond the windows' list", "[PORTS]\r\nCOM12=COM5\r\n", "COM12", "COM5"},
    }),
    test::RowName{});

TEST_F(PortNameThroughPresets, OpenPortOpensTheDeviceThePresetsName) {
    WritePresets("[PORTS]\r\nCOM1=COM12\r\n");
    test::MemoryPort port;
    port.Open();
    EXPECT_EQ(port.line().openedName, "COM12");
}

TEST_F(PortNameThroughPresets, OpenPortOpensTheSystemsDeviceWithoutPresets) {
    test::MemoryPort port;
    port.Open();
    EXPECT_EQ(port.line().openedName, SystemPortDevice("COM1"));
}

} // namespace
} // namespace skz
