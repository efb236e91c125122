#pragma once

// One sweep at a time on a machine, whichever account starts it: an exclusive lock held while
// the sweep lives and let go by the system however it ends. A second sweep does not wait.
// The machine's own lock is /run/lock/skzctl-sweep.lock (flock) on Linux and the named mutex
// Global\skzctl-sweep on Windows, one for every session and account of the machine; --lock
// names a lock file instead (flock on Linux, a file opened without sharing on Windows).

#include <cstdint>
#include <string>

namespace skz::cli {

class SweepLock {
public:
    // `path` empty: the machine's own lock.
    explicit SweepLock(const std::string& path);
    ~SweepLock();
    SweepLock(const SweepLock&) = delete;
    SweepLock& operator=(const SweepLock&) = delete;

    bool Held() const { return handle_ != NO_HANDLE; }
    // Why the lock is not held: another sweep has it, or it cannot be made or opened.
    const std::string& Problem() const { return problem_; }

private:
    // A file descriptor, or a Windows handle of a file or a mutex.
    static constexpr std::intptr_t NO_HANDLE = -1;
    std::intptr_t handle_ = NO_HANDLE;
    // Windows: the handle is a mutex this process owns.
    bool ownsMutex_ = false;
    std::string problem_;
};

} // namespace skz::cli
