#include "cli/common/StopSignals.h"

#include <csignal>
#include <windows.h>

namespace skz::cli {

namespace {

// Windows ends a program whose console is closed about five seconds after asking it to
// stop, or as soon as the handler returns: this long is left for the hang-up.
constexpr DWORD CLOSE_GRACE_MS = 4500;

BOOL WINAPI OnConsoleControl(DWORD event) {
    int signal = 0;
    switch (event) {
    case CTRL_C_EVENT:
        signal = SIGINT;
        break;
    case CTRL_BREAK_EVENT:
        signal = SIGBREAK;
        break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        signal = SIGTERM;
        break;
    default:
        return FALSE;
    }
    const bool closing = signal == SIGTERM;
    // A second Ctrl+C or Ctrl+Break takes its default course and ends the program.
    if (StopSignal() != 0 && !closing) {
        return FALSE;
    }
    NoteStopSignal(signal);
    if (closing) {
        ::Sleep(CLOSE_GRACE_MS);
    }
    return TRUE;
}

} // namespace

void CatchStopSignals() {
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

} // namespace skz::cli
