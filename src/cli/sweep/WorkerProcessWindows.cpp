#include "cli/sweep/WorkerProcess.h"

#include <windows.h>

namespace skz::cli {

void InOwnProcessGroup(QProcess& process) {
    // Ctrl+C is disabled in a new process group, so the console's Ctrl+C reaches the sweep
    // alone.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->flags |= CREATE_NEW_PROCESS_GROUP;
    });
}

std::string PassStopOn(QProcess& process, int) {
    // A console event would reach the worker only on the sweep's own console, which a
    // worker of a sweep without a console window (a scheduled task) does not share: Qt
    // starts it with a console of its own then.
    process.terminate();
    return {};
}

} // namespace skz::cli
