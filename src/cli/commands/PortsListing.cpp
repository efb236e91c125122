/*
 * Turns the serial ports found on the PC into rows of named fields for the output formats, one row
 * per port in the order given.
 */
#include "cli/commands/PortsListing.h"

#include <cstdio>

namespace skz::cli {

namespace {

// An absent id gives an empty text, while an id of 0 gives 0000; 0x403 becomes 0403, padded to
// four digits.
std::string HexId(const std::optional<std::uint16_t>& id) {
    if (!id) {
        return {};
    }
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(*id));
    return text;
}

// The space goes before each text except at the start, so no separator trails and an empty list
// gives an empty text.
std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const auto& text : texts) {
        joined += (joined.empty() ? "" : " ") + text;
    }
    return joined;
}

} // namespace

std::vector<Fields> PortsRecords(const std::vector<SerialPortListing>& ports) {
    std::vector<Fields> records;
    for (const auto& port : ports) {
        records.push_back({
            Text("device", "Device", port.device),
            Text("stable_names", "Stable names", Joined(port.stableNames)),
            Text("description", "Description", port.description),
            Text("manufacturer", "Manufacturer", port.manufacturer),
            Text("vendor_id", "USB vendor id", HexId(port.vendorId)),
            Text("product_id", "USB product id", HexId(port.productId)),
            Text("serial_number", "Serial number", port.serialNumber),
            // Last, so that the columns a script reads keep their places.
            Text("name", "Port name", port.name),
        });
    }
    return records;
}

} // namespace skz::cli
