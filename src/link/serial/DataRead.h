#pragma once

// Opening a serial port for a station line: the device a port name stands for, configured
// for the line, or why it could not be.

#include "link/serial/BlockSerial.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace skz {

// Makes the device that OpenSerialPort opens.
using DeviceFactory = std::function<std::unique_ptr<ByteDevice>()>;

// Why a port could not be opened.
struct PortOpenFailure {
    std::string device;
    std::string reason; // the system's words; may be empty
    bool accessDenied = false;
    // The group that owns the device, which a user must belong to for access (usually
    // "dialout"); empty when the system does not say.
    std::string deviceGroup;
    // Access was refused, and joining deviceGroup would give it: the group is not "root",
    // and the user is not in it yet.
    bool joiningGroupHelps = false;
    // Another program holds the port; holder names it when the system tells.
    bool inUse = false;
    std::string holder;
};
// Opens the named port ("COM1", or a device path) on a device `makeDevice` makes, and
// configures it: the speed text as a whole number (9600 when it is not one), 8 data bits, no
// parity, 1 stop bit, no flow control. Empty when the device cannot be opened or configured;
// `failure` tells why (and names the device tried in either case).
std::unique_ptr<BlockSerial> OpenSerialPort(std::string_view portName, std::string_view speed,
                                            const DeviceFactory& makeDevice,
                                            PortOpenFailure& failure);

} // namespace skz
