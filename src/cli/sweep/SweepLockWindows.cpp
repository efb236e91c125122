#include "cli/sweep/SweepLock.h"

#include <QString>
#include <windows.h>

namespace skz::cli {

SweepLock::SweepLock(const std::string& path) {
    const std::wstring name = QString::fromStdString(path).toStdWString();
    // Opened without sharing: while this handle lives every other open of the file fails,
    // and the system closes it however the sweep ends.
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        problem_ = error == ERROR_SHARING_VIOLATION
                       ? "another sweep is running on this machine (it holds \"" + path + "\")"
                       : "cannot open the lock file \"" + path +
                             "\": " + qt_error_string(static_cast<int>(error)).toStdString();
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

SweepLock::~SweepLock() {
    if (Held()) {
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
}

} // namespace skz::cli
