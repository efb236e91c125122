#pragma once

// The one serial port of the process, opened per connection cycle, and the two byte
// primitives every station exchange is built on.

#include "link/serial/BlockSerial.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace skz {

// The port between a successful OpenPort and the matching ClosePort; empty otherwise.
extern std::unique_ptr<BlockSerial> SerialPort;

// Makes the device that OpenPort opens: a Qt serial port unless a test installs another
// (an empty factory brings the Qt serial port back). OpenPort puts it inside the traffic
// trace when one is chosen (PortTrace.h).
using DeviceFactory = std::function<std::unique_ptr<ByteDevice>()>;
void SetDeviceFactory(DeviceFactory factory);

// Opens the named port ("COM1", or a device path) and configures it: the speed text as a
// whole number (9600 when it is not one), 8 data bits, no parity, 1 stop bit, no flow
// control. False, with nothing left open, when the device cannot be opened or configured.
bool OpenPort(std::string_view portName, std::string_view speed);

// Why the last OpenPort returned false.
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
const PortOpenFailure& LastPortOpenFailure();
// The device the last OpenPort opened or tried to open ("/dev/ttyS0" for "COM1").
const std::string& LastPortDevice();
void ClosePort();
// How many times OpenPort has succeeded in this process: tells one call's port from the
// next one's.
std::uint64_t PortOpenings();

// Sends one byte; the port's last-error code (0 on success), -1 when no port is open or an
// exception occurred.
std::int32_t PutOneByte(Byte byte);
// Reads one byte, waiting at most WAIT_BYTE ms: 1 and the byte when one was read, 0 and a
// stored 0 when none arrived (also when the device has failed or no port is open, so that
// every receive loop ends), -1 when an exception occurred.
std::int32_t GetOneByte(Byte& byte);

} // namespace skz
