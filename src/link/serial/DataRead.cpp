#include "link/serial/DataRead.h"

#include "link/serial/PortName.h"
#include "link/serial/QtSerialDevice.h"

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
        return InstalledFactory()();
    }
    return std::make_unique<QtSerialDevice>();
}

std::int32_t ParseSpeed(std::string_view speed) {
    std::int32_t value = 0;
    const auto* end = speed.data() + speed.size();
    const auto [stop, error] = std::from_chars(speed.data(), end, value);
    return (error == std::errc() && stop == end) ? value : DEFAULT_SPEED;
}

} // namespace

void SetDeviceFactory(DeviceFactory factory) {
    InstalledFactory() = std::move(factory);
}

bool OpenPort(std::string_view portName, std::string_view speed) {
    ClosePort();
    try {
        auto port = std::make_unique<BlockSerial>(MakeDevice());
        port->Connect(ResolvePortDevice(portName));
        if (port->LastError() == BlockSerial::ErrOk) {
            port->Config(ParseSpeed(speed));
        }
        if (port->LastError() != BlockSerial::ErrOk) {
            return false;
        }
        SerialPort = std::move(port);
        return true;
    } catch (...) {
        return false;
    }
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
