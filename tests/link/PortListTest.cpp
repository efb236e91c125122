/*
 * Checks that LinksTo finds the links leading to a device, using a temporary folder laid out like
 * a device directory, and that ListSerialPorts fills in its entries on the machine running the
 * test.
 */
#include "link/serial/PortList.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace skz {
namespace {

namespace fs = std::filesystem;

TEST(PortList, StableNamesAreTheLinksThatLeadToTheDevice) {
    QTemporaryDir temporary;
    const fs::path folder = temporary.path().toStdString();
    std::ofstream(folder / "ttyUSB0").put('x');
    std::ofstream(folder / "ttyUSB1").put('x');
    const fs::path byId = folder / "by-id";
    fs::create_directory(byId);
    // Gives the same device a second path, so a match needs resolved paths rather than equal text.
    fs::create_directory_symlink(folder, folder / "dev");
    fs::create_symlink("../ttyUSB0", byId / "usb-Modem_GSM-if00-port0");
    fs::create_symlink(folder / "dev" / "ttyUSB0", byId / "usb-Modem_GSM-if01-port0");
    fs::create_symlink(byId / "usb-Modem_GSM-if00-port0", byId / "a-link-to-a-link");
    fs::create_symlink("../ttyUSB1", byId / "usb-Other-if00-port0");
    fs::create_symlink("../gone", byId / "usb-Broken-if00-port0");
    std::ofstream(byId / "not-a-link").put('x');

    // The links' own paths are expected, in sorted order: the link to a link was created last but
    // comes first. The broken link and the plain file are passed over.
    EXPECT_EQ(LinksTo(folder / "ttyUSB0", byId),
              (std::vector<std::string>{(byId / "a-link-to-a-link").string(),
                                        (byId / "usb-Modem_GSM-if00-port0").string(),
                                        (byId / "usb-Modem_GSM-if01-port0").string()}));
    EXPECT_EQ(LinksTo(folder / "ttyUSB0", folder / "missing"), std::vector<std::string>{});
    EXPECT_EQ(LinksTo(folder / "ttyUSB9", byId), std::vector<std::string>{});
}

// Passes without checking anything on a machine that has no ports.
TEST(PortList, EveryPortTheSystemReportsHasANameAndADevice) {
    for (const auto& port : ListSerialPorts()) {
        EXPECT_FALSE(port.name.empty());
        EXPECT_FALSE(port.device.empty()) << port.name;
    }
}

} // namespace
} // namespace skz
