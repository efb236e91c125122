#include "link/serial/QtSerialDevice.h"

#include "link/serial/PortAccess.h"

#include <QDir>

namespace skz {

namespace {

// How long a write may take to leave the driver's buffer before it counts as failed.
constexpr std::chrono::milliseconds WRITE_TIMEOUT{1000};

} // namespace

bool QtSerialDevice::Open(const std::string& name) {
    QString device = QString::fromStdString(name);
    // Qt reads a name without a leading '/' as one under /dev; a relative path ("./tty",
    // "demo/tty") means the working folder, as everywhere else.
    if (device.contains(QLatin1Char('/')) && QDir::isRelativePath(device)) {
        device = QDir::current().absoluteFilePath(device);
    }
    device_ = device.toStdString();
    port_.setPortName(device);
    return port_.open(QIODevice::ReadWrite);
}

bool QtSerialDevice::Configure(std::int32_t baud) {
    return baud > 0 && port_.setBaudRate(baud) && port_.setDataBits(QSerialPort::Data8) &&
           port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
           port_.setFlowControl(QSerialPort::NoFlowControl);
}

bool QtSerialDevice::Write(std::span<const Byte> bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (port_.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        return false;
    }
    while (port_.bytesToWrite() > 0) {
        if (!port_.waitForBytesWritten(static_cast<int>(WRITE_TIMEOUT.count()))) {
            return false;
        }
    }
    return true;
}

ByteDevice::Wait QtSerialDevice::WaitForBytes(std::chrono::milliseconds timeout) {
    if (port_.bytesAvailable() > 0) {
        return Wait::Ready;
    }
    port_.clearError();
    if (port_.waitForReadyRead(static_cast<int>(timeout.count()))) {
        return Wait::Ready;
    }
    return port_.error() == QSerialPort::TimeoutError ? Wait::TimedOut : Wait::Failed;
}

std::size_t QtSerialDevice::Read(std::span<Byte> into) {
    const auto got =
        port_.read(reinterpret_cast<char*>(into.data()), static_cast<qint64>(into.size()));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

ByteDevice::Failure QtSerialDevice::LastFailure() const {
    Failure failure{port_.errorString().toStdString(), false, false, {}};
    // Qt reports a port held by another program as a permission error too.
    if (port_.error() != QSerialPort::PermissionError) {
        return failure;
    }
    return PermissionFailure(device_, std::move(failure.reason));
}

bool QtSerialDevice::SetDtr(bool high) {
    const bool done = port_.setDataTerminalReady(high);
    // A refusal (a device without modem lines) must not linger as the port's error.
    port_.clearError();
    return done;
}

} // namespace skz
