// A program run on a console of its own, in code page 866 as on a Russian Windows, and what
// the console then shows read back from its screen: the lines must be the expected ones, as
// characters (ReadConsoleOutputCharacterW) and as the console's 866 bytes
// (ReadConsoleOutputCharacterA).
//
//   console_readback.exe EXPECTED PROGRAM [ARGUMENTS...]
//
// EXPECTED is a UTF-8 file of the lines the program writes, LF or CR LF; the exit status is
// 0 when the console shows them, 1 when it does not, 2 when the check could not run.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>
// CommandLineToArgvW; after windows.h, whose types it uses.
#include <shellapi.h>

namespace {

constexpr UINT RUSSIAN_CONSOLE = 866;
constexpr SHORT COLUMNS = 400;
constexpr SHORT ROWS = 1000;
constexpr DWORD RUN_LIMIT_MS = 120'000;

std::wstring Wide(const std::string& utf8) {
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          size);
    return wide;
}

std::string Bytes(const std::wstring& wide, UINT codePage) {
    const int size = ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                          size, nullptr, nullptr);
    return bytes;
}

// A screen cannot tell blanks at the end of a line from the empty cells after it: neither the
// expected lines nor the rows read back keep them.
std::wstring WithoutTrailingBlanks(std::wstring line) {
    line.erase(line.find_last_not_of(L' ') + 1);
    return line;
}

std::vector<std::wstring> ExpectedLines(const wchar_t* path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::vector<std::wstring> lines;
    std::string line;
    for (const char byte : text) {
        if (byte == '\n') {
            lines.push_back(WithoutTrailingBlanks(Wide(line)));
            line.clear();
        } else if (byte != '\r') {
            line += byte;
        }
    }
    if (!line.empty()) {
        lines.push_back(WithoutTrailingBlanks(Wide(line)));
    }
    return lines;
}

// The command line of the program and its arguments, each quoted as CommandLineToArgvW
// splits it back.
std::wstring CommandLine(int count, wchar_t** arguments) {
    std::wstring line;
    for (int i = 0; i < count; ++i) {
        if (!line.empty()) {
            line += L' ';
        }
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t character : std::wstring(arguments[i])) {
            if (character == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            line += character;
        }
        line.append(2 * backslashes, L'\\');
        line += L'"';
    }
    return line;
}

HANDLE OpenConsoleOutput() {
    SECURITY_ATTRIBUTES inherited{static_cast<DWORD>(sizeof(SECURITY_ATTRIBUTES)), nullptr, TRUE};
    return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
}

// Row `row` of the screen, without its blanks at the end, as characters and as bytes.
std::wstring RowText(HANDLE screen, SHORT row) {
    std::wstring text(static_cast<std::size_t>(COLUMNS), L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen, text.data(), COLUMNS, COORD{0, row}, &read);
    text.resize(read);
    return WithoutTrailingBlanks(text);
}

std::string RowBytes(HANDLE screen, SHORT row) {
    std::string bytes(static_cast<std::size_t>(COLUMNS), ' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterA(screen, bytes.data(), COLUMNS, COORD{0, row}, &read);
    bytes.resize(read);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return bytes;
}

int Run(int count, wchar_t** arguments) {
    if (count < 3) {
        std::fputs("usage: console_readback EXPECTED PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const std::vector<std::wstring> expected = ExpectedLines(arguments[1]);
    // Our own console, whatever this program was started with; the messages below go to the
    // standard error it was started with.
    const HANDLE report = ::GetStdHandle(STD_ERROR_HANDLE);
    ::FreeConsole();
    if (!::AllocConsole()) {
        std::fprintf(stderr, "no console: error %lu\n", ::GetLastError());
        return 2;
    }
    ::SetStdHandle(STD_ERROR_HANDLE, report);
    ::SetConsoleOutputCP(RUSSIAN_CONSOLE);
    const HANDLE screen = OpenConsoleOutput();
    ::SetConsoleScreenBufferSize(screen, COORD{COLUMNS, ROWS});

    std::wstring line = CommandLine(count - 2, arguments + 2);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = screen;
    start.hStdError = screen;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                          &process)) {
        std::fprintf(stderr, "cannot start the program: error %lu\n", ::GetLastError());
        return 2;
    }
    const bool ended = ::WaitForSingleObject(process.hProcess, RUN_LIMIT_MS) == WAIT_OBJECT_0;
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    if (!ended) {
        std::fputs("the program did not end\n", stderr);
        return 2;
    }

    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(screen, &info);
    const auto shownRows = static_cast<std::size_t>(info.dwCursorPosition.Y);
    int failures = 0;
    if (shownRows != expected.size()) {
        std::fprintf(stderr, "%zu lines shown, %zu expected\n", shownRows, expected.size());
        ++failures;
    }
    for (std::size_t row = 0; row < expected.size() && row < shownRows; ++row) {
        const std::wstring shown = RowText(screen, static_cast<SHORT>(row));
        const std::string bytes = RowBytes(screen, static_cast<SHORT>(row));
        const bool same = shown == expected[row];
        const bool same866 = bytes == Bytes(expected[row], RUSSIAN_CONSOLE);
        if (!same || !same866) {
            std::fprintf(stderr, "line %zu: shown \"%s\"%s, expected \"%s\"\n", row + 1,
                         Bytes(shown, CP_UTF8).c_str(), same866 ? "" : " (866 bytes differ)",
                         Bytes(expected[row], CP_UTF8).c_str());
            ++failures;
        }
    }
    std::fprintf(stderr, "console code page %u, program exit status %lu, %zu lines, %d wrong\n",
                 ::GetConsoleOutputCP(), status, expected.size(), failures);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const int status = Run(count, arguments);
    ::LocalFree(arguments);
    return status;
}
