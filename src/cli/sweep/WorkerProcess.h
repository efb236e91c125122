#pragma once

// The platform's part of the sweep's worker processes: their own process group, and the
// stop passed on to them.

#include <QProcess>
#include <string>

namespace skz::cli {

// Starts `process` in a process group of its own, so that a stop given at the sweep's
// terminal or console (Ctrl+C) reaches the worker only as the sweep passes it on: once, and
// never a second time during its hang-up.
void InOwnProcessGroup(QProcess& process);

// Passes the stop asked by `signal` on to the running worker: on Linux the same signal; on
// Windows WM_CLOSE to the worker's top-level window (QProcess::terminate), which skzctl
// takes as a stop, whatever console the worker has or lacks. Why it could not, or empty.
std::string PassStopOn(QProcess& process, int signal);

} // namespace skz::cli
