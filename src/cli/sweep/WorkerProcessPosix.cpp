#include "cli/sweep/WorkerProcess.h"

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <unistd.h>

namespace skz::cli {

void InOwnProcessGroup(QProcess& process) {
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

std::string PassStopOn(QProcess& process, int signal) {
    const auto pid = static_cast<pid_t>(process.processId());
    // No process: 0 would signal the sweep's own group. A worker that has just ended needs
    // no stop either.
    if (pid <= 0) {
        return {};
    }
    if (::kill(pid, signal) != 0 && errno != ESRCH) {
        return std::strerror(errno);
    }
    return {};
}

} // namespace skz::cli
