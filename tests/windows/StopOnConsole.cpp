// Stops a program by a console control event, as the engineer's Ctrl+C does, for the Wine
// tests (scripts/test-windows.sh):
//   stop_on_console GO-FILE PROGRAM [ARGUMENTS...]
// Starts PROGRAM on a console of this process's own, in this process's group, waits until
// GO-FILE exists, then sends CTRL_C_EVENT to every process of the group on the console (this
// one ignores it), as the keyboard's Ctrl+C. It then waits for PROGRAM to end and exits with
// its exit status; 100 when the test itself could not be carried out (the reason on
// standard error).

#include <windows.h>
// After windows.h, whose types it uses.
#include <chrono>
#include <cstdio>
#include <shellapi.h>
#include <string>
#include <vector>

namespace {

constexpr int TEST_FAILED = 100;
constexpr DWORD END_WAIT_MS = 180000;
constexpr auto GO_WAIT = std::chrono::minutes(3);
constexpr DWORD GO_POLL_MS = 100;

BOOL WINAPI KeepRunning(DWORD) {
    return TRUE;
}

// One argument of a Windows command line, quoted as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += character;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

int Fail(const char* what) {
    std::fprintf(stderr, "stop_on_console: %s (error %lu)\n", what, ::GetLastError());
    return TEST_FAILED;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3) {
        std::fprintf(stderr, "usage: stop_on_console GO-FILE PROGRAM [ARGUMENTS...]\n");
        return TEST_FAILED;
    }
    const std::wstring goFile = arguments[1];
    std::wstring commandLine;
    for (int i = 2; i < count; ++i) {
        commandLine += (i > 2 ? L" " : L"") + Quoted(arguments[i]);
    }
    ::LocalFree(arguments);

    // The program's standard handles are this process's, taken before the new console
    // would stand in for them.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    // A console of its own, which the program shares and the event goes through: Wine gives
    // a program started without a terminal a stand-in that carries no console events.
    ::FreeConsole();
    if (!::AllocConsole()) {
        return Fail("no console");
    }
    ::SetConsoleCtrlHandler(KeepRunning, TRUE);

    PROCESS_INFORMATION started{};
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &started)) {
        return Fail("the program did not start");
    }
    ::CloseHandle(started.hThread);

    const auto giveUp = std::chrono::steady_clock::now() + GO_WAIT;
    while (::GetFileAttributesW(goFile.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (::WaitForSingleObject(started.hProcess, GO_POLL_MS) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "stop_on_console: the program ended before the stop\n");
            return TEST_FAILED;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            ::TerminateProcess(started.hProcess, TEST_FAILED);
            return Fail("no go file");
        }
    }
    if (!::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        ::TerminateProcess(started.hProcess, TEST_FAILED);
        return Fail("the console event was not sent");
    }
    std::printf("stop_on_console: CTRL_C_EVENT sent\n");
    std::fflush(stdout);
    if (::WaitForSingleObject(started.hProcess, END_WAIT_MS) != WAIT_OBJECT_0) {
        ::TerminateProcess(started.hProcess, TEST_FAILED);
        return Fail("the program did not end after the stop");
    }
    DWORD status = TEST_FAILED;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hProcess);
    return static_cast<int>(status);
}
