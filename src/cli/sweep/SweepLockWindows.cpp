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

// Takes the machine's mutex; none, with `problem` said, when another sweep holds it or it
// cannot be had.
HANDLE TakeMachineMutex(std::string& problem) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            MACHINE_LOCK_ACCESS, SDDL_REVISION_1, &descriptor, nullptr)) {
        problem =
            "cannot describe the rights on the sweep lock: " + SystemMessage(::GetLastError());
        return nullptr;
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    HANDLE mutex =
        ::CreateMutexExW(&attributes, MACHINE_LOCK_NAME, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE);
    const DWORD error = ::GetLastError();
    ::LocalFree(descriptor);
    const std::string name = MACHINE_LOCK_SHOWN;
    if (mutex == nullptr) {
        problem = error == ERROR_ACCESS_DENIED
                      ? "the sweep lock " + name +
                            " exists but this account may not open it: another sweep is "
                            "running on this machine, or a program holds that name"
                      : "cannot make the sweep lock " + name + ": " + SystemMessage(error);
        return nullptr;
    }
    // A sweep that ended without letting go (killed) leaves it abandoned, and free.
    const DWORD wait = ::WaitForSingleObject(mutex, 0);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
        return mutex;
    }
    problem = wait == WAIT_TIMEOUT
                  ? "another sweep is running on this machine (it holds " + name + ")"
                  : "cannot take the sweep lock " + name + ": " + SystemMessage(::GetLastError());
    ::CloseHandle(mutex);
    return nullptr;
}

// Opens the lock file without sharing: while the handle lives every other open of the file
// fails, and the system closes it however the sweep ends.
HANDLE OpenLockFile(const std::string& path, std::string& problem) {
    const std::wstring name = QString::fromStdString(path).toStdWString();
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        return file;
    }
    const DWORD error = ::GetLastError();
    problem = error == ERROR_SHARING_VIOLATION
                  ? "another sweep is running on this machine (it holds \"" + path + "\")"
                  : "cannot open the lock file \"" + path + "\": " + SystemMessage(error);
    return nullptr;
}

} // namespace

SweepLock::SweepLock(const std::string& path) {
    ownsMutex_ = path.empty();
    HANDLE handle = ownsMutex_ ? TakeMachineMutex(problem_) : OpenLockFile(path, problem_);
    if (handle != nullptr) {
        handle_ = reinterpret_cast<std::intptr_t>(handle);
    }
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
