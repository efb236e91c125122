#include "cli/sweep/WorkerProcess.h"

#include <windows.h>

namespace skz::cli {

namespace {

bool HasConsole() {
    DWORD process = 0;
    return ::GetConsoleProcessList(&process, 1) != 0;
}

} // namespace

void InOwnProcessGroup(QProcess& process) {
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        // Ctrl+C is disabled in the new group; Ctrl+Break reaches it.
        arguments->flags |= CREATE_NEW_PROCESS_GROUP;
        // Qt gives a console program a console apart (CREATE_NO_WINDOW) when this process's
        // console has no window, as under a scheduled task; a console event reaches only
        // the processes on the sender's console, so the worker is kept on this one.
        if (HasConsole()) {
            arguments->flags &= ~static_cast<DWORD>(CREATE_NO_WINDOW);
        }
    });
}

std::string PassStopOn(const QProcess& process, int) {
    // The worker's process identifier is its process group's.
    if (!::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, static_cast<DWORD>(process.processId()))) {
        return qt_error_string(static_cast<int>(::GetLastError())).toStdString();
    }
    return {};
}

} // namespace skz::cli
