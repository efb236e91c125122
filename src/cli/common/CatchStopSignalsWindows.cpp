// How Windows asks skzctl to stop: a console control event (Ctrl+C, Ctrl+Break, the console
// closed) to the console handler; the end of the session (log-off, shut-down) as window
// messages; and another program's request as WM_CLOSE. A process that loads user32.dll, as
// Qt does, never receives CTRL_LOGOFF_EVENT or CTRL_SHUTDOWN_EVENT in its console handler:
// Windows takes it for a windowed program and sends WM_QUERYENDSESSION and WM_ENDSESSION to
// its top-level windows instead, so a hidden one on a thread of its own waits for them. The
// same window takes WM_CLOSE, which "taskkill /PID" (without /F) and QProcess::terminate send
// to a process's top-level windows: the sweep stops its workers so.

#include "cli/common/StopSignals.h"

#include <csignal>
#include <windows.h>

namespace skz::cli {

namespace {

// Windows ends a program whose console is closed about five seconds after asking it to
// stop, or as soon as the handler returns: this long is left for the hang-up.
constexpr DWORD CLOSE_GRACE_MS = 4500;
// At the session's end Windows waits about five seconds on a program that has not ended,
// then shows the reason below and lets the user wait or end it.
constexpr DWORD SESSION_END_GRACE_MS = 15000;
constexpr const wchar_t* SESSION_END_REASON = L"skzctl: hanging up the modem";
constexpr const wchar_t* SESSION_WINDOW_CLASS = L"skzctl-session-end";

// Asks to stop and waits for the hang-up; the program ends it sooner by ending.
void StopAndAwaitTheEnd(DWORD graceMs) {
    NoteStopSignal(SIGTERM);
    ::Sleep(graceMs);
}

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
        StopAndAwaitTheEnd(CLOSE_GRACE_MS);
        return TRUE;
    default:
        return FALSE;
    }
    if (StopSignal() != 0) {
        // A second Ctrl+C or Ctrl+Break takes its default course and ends the program,
        // unless the program must finish its hang-up.
        return RepeatedStopEnds() ? FALSE : TRUE;
    }
    NoteStopSignal(signal);
    return TRUE;
}

LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        // The end is not refused; should Windows have to wait for the hang-up, it says why.
        ::ShutdownBlockReasonCreate(window, SESSION_END_REASON);
        return TRUE;
    case WM_CLOSE:
        // Asked by another program; the window stays for the session's end.
        NoteStopSignal(SIGTERM);
        return 0;
    case WM_ENDSESSION:
        if (wParam == FALSE) {
            // Another program refused the end: the session goes on, and so does skzctl.
            ::ShutdownBlockReasonDestroy(window);
            return 0;
        }
        // Windows may end the process as soon as this message is answered.
        StopAndAwaitTheEnd(SESSION_END_GRACE_MS);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

// The hidden top-level window and its message loop; runs for the life of the process.
// Sets the event `made` once the window is there, or could not be made.
DWORD WINAPI WatchSessionEnd(void* made) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OnSessionMessage;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = SESSION_WINDOW_CLASS;
    // Not WS_VISIBLE, and not a message-only window: those are not asked about the end.
    const bool window = ::RegisterClassExW(&windowClass) != 0 &&
                        ::CreateWindowExW(0, SESSION_WINDOW_CLASS, L"skzctl", WS_OVERLAPPED, 0, 0,
                                          0, 0, nullptr, nullptr, instance, nullptr) != nullptr;
    ::SetEvent(static_cast<HANDLE>(made));
    if (!window) {
        return 1;
    }
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

// Starts the window's thread and waits until the window is there, so that a stop sent to
// it from the moment skzctl works is not lost.
bool StartSessionWatch() {
    HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (made == nullptr) {
        return false;
    }
    HANDLE thread = ::CreateThread(nullptr, 0, WatchSessionEnd, made, 0, nullptr);
    if (thread != nullptr) {
        ::WaitForSingleObject(made, INFINITE);
        ::CloseHandle(thread);
    }
    ::CloseHandle(made);
    return thread != nullptr;
}

} // namespace

void CatchStopSignals() {
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    // Once per process. Without the window skzctl still stops on the console's events.
    static const bool watching = StartSessionWatch();
    static_cast<void>(watching);
}

} // namespace skz::cli
