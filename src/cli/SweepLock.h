#pragma once

// One sweep at a time on a machine: an exclusive flock on a lock file, held while the
// sweep lives and let go by the system however it ends. A second sweep does not wait.

#include <string>

namespace skz::cli {

// The lock file when --lock names none: /run/lock/skzctl-sweep.lock, or in the temporary
// folder where there is no /run/lock.
std::string DefaultSweepLockPath();

class SweepLock {
public:
    explicit SweepLock(const std::string& path);
    ~SweepLock();
    SweepLock(const SweepLock&) = delete;
    SweepLock& operator=(const SweepLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock is not held: another sweep has it, or the file cannot be opened.
    const std::string& Problem() const { return problem_; }

private:
    int fd_ = -1;
    std::string problem_;
};

} // namespace skz::cli
