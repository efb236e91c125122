#include "link/serial/WinSerialDevice.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <windows.h>

namespace skz {

namespace {

// How long a write may take before it counts as failed.
constexpr DWORD WRITE_TIMEOUT_MS = 1000;
// Once bytes arrive, a pause this long ends the read that found them.
constexpr DWORD BYTE_GAP_MS = 10;

HANDLE Handle(void* handle) {
    return static_cast<HANDLE>(handle);
}

} // namespace

WinSerialDevice::~WinSerialDevice() {
    if (handle_ != nullptr) {
        ::CloseHandle(Handle(handle_));
    }
}

void WinSerialDevice::Fail(unsigned long error) {
    failure_ = {qt_error_string(static_cast<int>(error)).toStdString(), false, false, {}};
    // A COM port is opened by one program at a time and Windows keeps no per-user rights on
    // it: access denied means that another program holds it.
    failure_.inUse =
        error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_BUSY;
}

bool WinSerialDevice::Open(const std::string& name) {
    QString path = QString::fromStdString(name);
    if (!path.startsWith(QStringLiteral("\\\\.\\"))) {
        path.prepend(QStringLiteral("\\\\.\\"));
    }
    const std::wstring device = path.toStdWString();
    HANDLE handle = ::CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Fail(::GetLastError());
        return false;
    }
    handle_ = handle;
    return true;
}

bool WinSerialDevice::Configure(std::int32_t baud) {
    DCB settings{};
    settings.DCBlength = sizeof(settings);
    if (baud <= 0 || !::GetCommState(Handle(handle_), &settings)) {
        Fail(baud <= 0 ? ERROR_INVALID_PARAMETER : ::GetLastError());
        return false;
    }
    settings.BaudRate = static_cast<DWORD>(baud);
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fDsrSensitivity = FALSE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fNull = FALSE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    settings.fAbortOnError = FALSE;
    if (!::SetCommState(Handle(handle_), &settings) || !SetReadWait(0)) {
        Fail(::GetLastError());
        return false;
    }
    return true;
}

bool WinSerialDevice::Write(std::span<const Byte> bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 65536));
        if (!::WriteFile(Handle(handle_), bytes.data(), size, &written, nullptr) || written == 0) {
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

bool WinSerialDevice::SetReadWait(unsigned long waitMs) {
    if (waitMs == readWaitMs_) {
        return true;
    }
    // No time: what the driver holds, at once. Otherwise the first byte is waited for at
    // most that long, and the read ends at the first pause after it. A write that takes
    // longer than WRITE_TIMEOUT_MS has failed.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = waitMs == 0 ? MAXDWORD : BYTE_GAP_MS;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = waitMs;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = WRITE_TIMEOUT_MS;
    if (!::SetCommTimeouts(Handle(handle_), &timeouts)) {
        return false;
    }
    readWaitMs_ = waitMs;
    return true;
}

bool WinSerialDevice::ReadAhead(std::chrono::milliseconds timeout) {
    const auto wait =
        static_cast<unsigned long>(std::clamp<std::int64_t>(timeout.count(), 0, 0x7fffffff));
    DWORD got = 0;
    if (!SetReadWait(wait) || !::ReadFile(Handle(handle_), ahead_.data(),
                                          static_cast<DWORD>(ahead_.size()), &got, nullptr)) {
        return false;
    }
    aheadBegin_ = 0;
    aheadEnd_ = got;
    return true;
}

ByteDevice::Wait WinSerialDevice::WaitForBytes(std::chrono::milliseconds timeout) {
    if (aheadBegin_ < aheadEnd_) {
        return Wait::Ready;
    }
    if (!ReadAhead(timeout)) {
        return Wait::Failed;
    }
    return aheadBegin_ < aheadEnd_ ? Wait::Ready : Wait::TimedOut;
}

std::size_t WinSerialDevice::Read(std::span<Byte> into) {
    if (aheadBegin_ == aheadEnd_ && !ReadAhead(std::chrono::milliseconds{0})) {
        return 0;
    }
    const std::size_t count = std::min(into.size(), aheadEnd_ - aheadBegin_);
    std::memcpy(into.data(), ahead_.data() + aheadBegin_, count);
    aheadBegin_ += count;
    return count;
}

bool WinSerialDevice::SetDtr(bool high) {
    return ::EscapeCommFunction(Handle(handle_), high ? SETDTR : CLRDTR) != FALSE;
}

} // namespace skz
