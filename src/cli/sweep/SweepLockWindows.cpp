#include "cli/sweep/SweepLock.h"

#include <QString>
#include <windows.h>
// After windows.h, whose types it uses.
#include <sddl.h>

namespace skz::cli {

namespace {

// The global namespace is one for every session, so a sweep of a scheduled task under
// another account finds it as well. Creating a mutex there needs no privilege (only
// file-mapping and symbolic-link objects do).
constexpr const wchar_t* MACHINE_LOCK_NAME = L"Global\\skzctl-sweep";
constexpr const char* MACHINE_LOCK_SHOWN = "Global\\skzctl-sweep";

// Whoever creates the mutex, every account may wait on it and release it (SYNCHRONIZE and
// MUTEX_MODIFY_STATE for Authenticated Users); without this the creator's default DACL
// would refuse it to a sweep of another account.
constexpr const wchar_t* MACHINE_LOCK_ACCESS = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100001;;;AU)";

std::string SystemMessage(DWORD error) {
    return qt_error_string(static_cast<int>(error)).toStdString();
}

} // namespace

SweepLock::SweepLock(const std::string& path) {
    if (path.empty()) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                MACHINE_LOCK_ACCESS, SDDL_REVISION_1, &descriptor, nullptr)) {
            problem_ =
                "cannot describe the rights on the sweep lock: " + SystemMessage(::GetLastError());
            return;
        }
        SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
        HANDLE mutex =
            ::CreateMutexExW(&attributes, MACHINE_LOCK_NAME, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE);
        const DWORD error = ::GetLastError();
        ::LocalFree(descriptor);
        if (mutex == nullptr) {
            problem_ = error == ERROR_ACCESS_DENIED
                           ? std::string("the sweep lock ") + MACHINE_LOCK_SHOWN +
                                 " exists but this account may not open it: another sweep "
                                 "is running on this machine, or a program holds that name"
                           : std::string("cannot make the sweep lock ") + MACHINE_LOCK_SHOWN +
                                 ": " + SystemMessage(error);
            return;
        }
        // A sweep that ended without letting go (killed) leaves it abandoned: it is free.
        const DWORD wait = ::WaitForSingleObject(mutex, 0);
        if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
            ::CloseHandle(mutex);
            problem_ = wait == WAIT_TIMEOUT
                           ? std::string("another sweep is running on this machine (it holds ") +
                                 MACHINE_LOCK_SHOWN + ")"
                           : std::string("cannot take the sweep lock ") + MACHINE_LOCK_SHOWN +
                                 ": " + SystemMessage(::GetLastError());
            return;
        }
        handle_ = reinterpret_cast<std::intptr_t>(mutex);
        ownsMutex_ = true;
        return;
    }
    const std::wstring name = QString::fromStdString(path).toStdWString();
    // Opened without sharing: while this handle lives every other open of the file fails,
    // and the system closes it however the sweep ends.
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        problem_ = error == ERROR_SHARING_VIOLATION
                       ? "another sweep is running on this machine (it holds \"" + path + "\")"
                       : "cannot open the lock file \"" + path + "\": " + SystemMessage(error);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

SweepLock::~SweepLock() {
    if (!Held()) {
        return;
    }
    const auto handle = reinterpret_cast<HANDLE>(handle_);
    if (ownsMutex_) {
        ::ReleaseMutex(handle);
    }
    ::CloseHandle(handle);
}

} // namespace skz::cli
