#include "link/serial/DataRead.h"

#include "link/serial/PortAccess.h"
#include "link/serial/PortName.h"
#include "link/serial/PortTrace.h"
#include "link/serial/SystemSerialDevice.h"

#include <charconv>

namespace skz {

std::unique_ptr<BlockSerial> SerialPort;

namespace {

constexpr std::int32_t DEFAULT_SPEED = 9600;

DeviceFactory& InstalledFactory() {
    static DeviceFactory factory;
    return factory;
}

std::unique_ptr<ByteDevice> MakeDevice() {
    if (InstalledFactory()) {
        return TracedDevice(InstalledFactory()());
    }
    return TracedDevice(MakeSystemSerialDevice());
}

std::int32_t ParseSpeed(std::string_view speed) {
    std::int32_t value = 0;
    const auto* end = speed.data() + speed.size();
    const auto [stop, error] = std::from_chars(speed.data(), end, value);
    return (error == std::errc() && stop == end) ? value : DEFAULT_SPEED;
}

PortOpenFailure& OpenFailure() {
    static PortOpenFailure failure;
    return failure;
}

// Successful OpenPort calls so far.
std::uint64_t openings = 0;

} // namespace

const PortOpenFailure& LastPortOpenFailure() {
    return OpenFailure();
}

const std::string& LastPortDevice() {
    return OpenFailure().device;
}

void SetDeviceFactory(DeviceFactory factory) {
    InstalledFactory() = std::move(factory);
}

bool OpenPort(std::string_view portName, std::string_view speed) {
    ClosePort();
    auto& failure = OpenFailure();
    failure = {};
    try {
        failure.device = ResolvePortDevice(portName);
        auto device = MakeDevice();
        const ByteDevice& opened = *device;
        auto port = std::make_unique<BlockSerial>(std::move(device));
        port->Connect(failure.device);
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
            return false;
        }
        SerialPort = std::move(port);
        ++openings;
        return true;
    } catch (const std::exception& error) {
        failure.reason = error.what();
        return false;
    } catch (...) {
        return false;
    }
}

std::uint64_t PortOpenings() {
    return openings;
}

void ClosePort() {
    SerialPort.reset();
}

std::int32_t PutOneByte(Byte byte) {
    if (!SerialPort) {
        return -1;
    }
    try {
        SerialPort->SendByte(byte);
        return SerialPort->LastError();
    } catch (...) {
        return -1;
    }
}

std::int32_t GetOneByte(Byte& byte) {
    byte = 0;
    if (!SerialPort) {
        return 0;
    }
    try {
        byte = SerialPort->RecvByte(std::chrono::milliseconds{ModBusDef::WAIT_BYTE});
        // A failed device reads as no byte: loops that end only on empty reads must end.
        return SerialPort->LastError() == BlockSerial::ErrOk ? 1 : 0;
    } catch (...) {
        return -1;
    }
}

} // namespace skz
