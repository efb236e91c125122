#pragma once

// One sweep at a time on a machine: an exclusive lock on a lock file (flock on Linux, a
// file opened without sharing on Windows), held while the sweep lives and let go by the
// system however it ends. A second sweep does not wait.

#include <cstdint>
#include <string>

namespace skz::cli {

// The lock file when --lock names none: /run/lock/skzctl-sweep.lock, or in the temporary
// folder where there is no /run/lock (as on Windows).
std::string DefaultSweepLockPath();

class SweepLock {
public:
    explicit SweepLock(const std::string& path);
    ~SweepLock();
    SweepLock(const SweepLock&) = delete;
    SweepLock& operator=(const SweepLock&) = delete;

    bool Held() const { return handle_ != NO_HANDLE; }
    // Why the lock is not held: another sweep has it, or the file cannot be opened.
    const std::string& Problem() const { return problem_; }

private:
    // A file descriptor, or a Windows file handle.
    static constexpr std::intptr_t NO_HANDLE = -1;
    std::intptr_t handle_ = NO_HANDLE;
    std::string problem_;
};

} // namespace skz::cli
