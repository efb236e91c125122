// Stops a program by a console control event, as the engineer's Ctrl+C does, for the Wine
// tests (scripts/test-windows.sh):
//   stop_on_console ctrl-c|break GO-FILE PROGRAM [ARGUMENTS...]
// Starts PROGRAM on this process's console, waits until GO-FILE exists, then sends
//   ctrl-c: CTRL_C_EVENT to every process on the console (this one ignores it), as the
//           keyboard's Ctrl+C; PROGRAM shares this process's group;
//   break:  CTRL_BREAK_EVENT to PROGRAM's own process group (it is started in a new one),
//           as a program that stops another does.
// It then waits for PROGRAM to end and exits with its exit status; 100 when the test itself
// could not be carried out (the reason on standard error).

#include <windows.h>
// After windows.h, whose types it uses.
#include <chrono>
#include <cstdio>
#include <shellapi.h>
#include <string>
#include <thread>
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
    if (arguments == nullptr || count < 4) {
        std::fprintf(stderr,
                     "usage: stop_on_console ctrl-c|break GO-FILE PROGRAM [ARGUMENTS...]\n");
        return TEST_FAILED;
    }
    const std::wstring mode = arguments[1];
    const bool ownGroup = mode == L"break";
    if (!ownGroup && mode != L"ctrl-c") {
        return Fail("the event is ctrl-c or break");
    }
    const std::wstring goFile = arguments[2];
    std::wstring commandLine;
    for (int i = 3; i < count; ++i) {
        commandLine += (i > 3 ? L" " : L"") + Quoted(arguments[i]);
    }
    ::LocalFree(arguments);

    // The program and this one on one console, which a console event goes through.
    DWORD onConsole = 0;
    if (::GetConsoleProcessList(&onConsole, 1) == 0 && !::AllocConsole()) {
        return Fail("no console");
    }
    ::SetConsoleCtrlHandler(KeepRunning, TRUE);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    PROCESS_INFORMATION started{};
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                          ownGroup ? CREATE_NEW_PROCESS_GROUP : 0, nullptr, nullptr, &startup,
                          &started)) {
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
    const BOOL sent = ownGroup ? ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, started.dwProcessId)
                               : ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    if (!sent) {
        ::TerminateProcess(started.hProcess, TEST_FAILED);
        return Fail("the console event was not sent");
    }
    std::printf("stop_on_console: %s sent\n", ownGroup ? "CTRL_BREAK_EVENT" : "CTRL_C_EVENT");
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
