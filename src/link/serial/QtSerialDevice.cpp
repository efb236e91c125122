#include "link/serial/QtSerialDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace skz {

namespace {

// How long a write may take to leave the driver's buffer before it counts as failed.
constexpr std::chrono::milliseconds WRITE_TIMEOUT{1000};

// The program holding the UUCP-style lock file of the device ("LCK..ttyS0" in one of the
// usual lock folders, as Qt Serial Port and other serial programs write it); empty when
// there is none or it names no process.
std::string LockHolder(const QString& device) {
    QString name = device;
    if (name.startsWith(QStringLiteral("/dev/"))) {
        name.remove(0, 5);
    }
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const char* folder : {"/var/lock", "/run/lock", "/etc/locks", "/var/spool/locks",
                               "/var/spool/uucp", "/tmp", "/var/tmp", "/var/lock/lockdev"}) {
        const QString path = QString::fromLatin1(folder) + QStringLiteral("/LCK..") + name;
        if (!QFileInfo::exists(path)) {
            continue;
        }
        qint64 pid = 0;
        QString host;
        QString program;
        if (QLockFile(path).getLockInfo(&pid, &host, &program) && pid > 0) {
            const QString who = program.isEmpty()
                                    ? QStringLiteral("PID %1").arg(pid)
                                    : QStringLiteral("%1, PID %2").arg(program).arg(pid);
            return who.toStdString();
        }
    }
    return {};
}

// Whether this user has the rights to read and write the device. Windows keeps no rights on
// a COM port: a refused one is held by another program.
bool MayReadAndWrite(const QString& device) {
#ifdef _WIN32
    (void)device;
    return true;
#else
    return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0;
#endif
}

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
    if (port_.error() != QSerialPort::PermissionError) {
        return failure;
    }
    // Qt reports a port held by another program (its lock file, EBUSY) as a permission
    // error too: with the rights to the device it is in use, not refused.
    const QString device = QString::fromStdString(device_);
    if (MayReadAndWrite(device)) {
        failure.inUse = true;
        failure.holder = LockHolder(device);
    } else {
        failure.accessDenied = true;
    }
    return failure;
}

bool QtSerialDevice::SetDtr(bool high) {
    const bool done = port_.setDataTerminalReady(high);
    // A refusal (a device without modem lines) must not linger as the port's error.
    port_.clearError();
    return done;
}

} // namespace skz
