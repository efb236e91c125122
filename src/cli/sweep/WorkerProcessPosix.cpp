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
    // A worker that has just ended needs no stop.
    if (::kill(static_cast<pid_t>(process.processId()), signal) != 0 && errno != ESRCH) {
        return std::strerror(errno);
    }
    return {};
}

} // namespace skz::cli
