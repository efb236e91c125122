/*
 * Opens and configures a serial port from the texts for its name and speed. The name is resolved
 * to a device, which a new BlockSerial then owns, connects and configures; when a step fails, the
 * reason is gathered from the device or the exception and the caller gets no port.
 */
#include "link/serial/DataRead.h"

#include "link/serial/PortAccess.h"
#include "link/serial/PortName.h"

#include <charconv>

namespace skz {

namespace {

constexpr std::int32_t DEFAULT_SPEED = 9600;

std::int32_t ParseSpeed(std::string_view speed) {
    std::int32_t value = 0;
    const auto* end = speed.data() + speed.size();
    const auto [stop, error] = std::from_chars(speed.data(), end, value);
    // The whole text must be a number: "4800" gives 4800, while "4800x" or an empty text gives
    // 9600.
    return (error == std::errc() && stop == end) ? value : DEFAULT_SPEED;
}

} // namespace

std::unique_ptr<BlockSerial> OpenSerialPort(std::string_view portName, std::string_view speed,
                                            const DeviceFactory& makeDevice,
                                            PortOpenFailure& failure) {
    failure = {};
    try {
        failure.device = ResolvePortDevice(portName);
        auto device = makeDevice();
        // BlockSerial takes ownership and does not hand the device out, so this reference is kept
        // to ask for the failure; it is valid only while the port lives.
        const ByteDevice& opened = *device;
        auto port = std::make_unique<BlockSerial>(std::move(device));
        port->Connect(failure.device);
        // Configuring after a failed Connect would overwrite its error.
        if (port->LastError() == BlockSerial::ErrOk) {
            port->Config(ParseSpeed(speed));
        }
        if (port->LastError() != BlockSerial::ErrOk) {
            const auto why = opened.LastFailure();
            failure.reason = why.reason;
            failure.accessDenied = why.accessDenied;
            failure.inUse = why.inUse;
            failure.holder = why.holder;
            if (why.accessDenied) {
                failure.deviceGroup = OwningGroup(failure.device);
                failure.joiningGroupHelps = !failure.deviceGroup.empty() &&
                                            failure.deviceGroup != "root" &&
                                            !InGroup(failure.deviceGroup);
            }
            return nullptr;
        }
        return port;
    } catch (const std::exception& error) {
        failure.reason = error.what();
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

} // namespace skz
