#pragma once

// The serial ports of the machine, so that the engineer can find the modem among them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skz {

// Where Linux keeps names of serial devices that do not change from one plugging to the next.
inline constexpr std::string_view STABLE_PORT_FOLDER = "/dev/serial/by-id";

struct SerialPortListing {
    std::string name;   // ttyUSB0, COM3
    std::string device; // /dev/ttyUSB0, \\.\COM3
    // The stable names that lead to the device, sorted.
    std::vector<std::string> stableNames;
    std::string description;
    std::string manufacturer;
    std::string serialNumber;
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
};

// Every serial port the system reports, sorted by device.
std::vector<SerialPortListing> ListSerialPorts();

// The entries of `folder` that are links leading (in the end) to `device`, as full paths,
// sorted; none when the folder does not exist.
std::vector<std::string> LinksTo(const std::filesystem::path& device,
                                 const std::filesystem::path& folder);

} // namespace skz
