/*
 * Builds the list of serial ports from what Qt Serial Port reports, adding the symbolic links that
 * lead to each device. ListSerialPorts fills one listing per port and asks LinksTo for its stable
 * names; a file-system error there leaves links out instead of being thrown.
 */
#include "link/serial/PortList.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <system_error>

namespace skz {

std::vector<SerialPortListing> ListSerialPorts() {
    std::vector<SerialPortListing> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortListing port;
        port.name = info.portName().toStdString();
        port.device = info.systemLocation().toStdString();
        port.stableNames = LinksTo(port.device, STABLE_PORT_FOLDER);
        port.description = info.description().toStdString();
        port.manufacturer = info.manufacturer().toStdString();
        port.serialNumber = info.serialNumber().toStdString();
        // Left unset when not reported, so that a missing identifier is not taken for 0.
        if (info.hasVendorIdentifier()) {
            port.vendorId = info.vendorIdentifier();
        }
        if (info.hasProductIdentifier()) {
            port.productId = info.productIdentifier();
        }
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(),
              [](const auto& a, const auto& b) { return a.device < b.device; });
    return ports;
}

std::vector<std::string> LinksTo(const std::filesystem::path& device,
                                 const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> links;
    std::error_code error;
    // Both sides are compared in canonical form, so relative and chained links match: a link to
    // ../../ttyUSB0 resolves to /dev/ttyUSB0.
    const fs::path target = fs::canonical(device, error);
    if (error) {
        return links;
    }
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Kept apart from `error`, which ends the loop: a dangling link is only skipped.
        std::error_code linkError;
        if (entry->is_symlink(linkError) && fs::canonical(entry->path(), linkError) == target &&
            !linkError) {
            links.push_back(entry->path().string());
        }
    }
    std::sort(links.begin(), links.end());
    return links;
}

} // namespace skz
