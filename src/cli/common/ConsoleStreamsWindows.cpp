#include "cli/common/ConsoleStreams.h"
#include "cli/common/ConsoleTextBuffer.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>
#include <windows.h>

namespace skz::cli {

namespace {

// A console handle, unlike a file or a pipe, has a console mode.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// WriteConsoleW takes its text in pieces of a bounded size (older consoles refuse a write
// larger than their 64 KB buffer); a pair of surrogates is never cut.
bool WriteToConsole(HANDLE console, std::u16string_view text) {
    constexpr std::size_t PIECE = 8192;
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), PIECE);
        if (size < text.size() && text[size - 1] >= 0xD800 && text[size - 1] <= 0xDBFF) {
            --size;
        }
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data(), static_cast<DWORD>(size), &written, nullptr) ||
            written == 0) {
            return false;
        }
        text.remove_prefix(std::min<std::size_t>(written, size));
    }
    return true;
}

// A stream of the C++ library writing to the console for as long as it lives.
class ConsoleStream {
public:
    ConsoleStream(std::ostream& stream, DWORD standardHandle) : stream_(stream) {
        const HANDLE handle = ::GetStdHandle(standardHandle);
        if (!IsConsole(handle)) {
            return;
        }
        stream_.flush();
        buffer_.emplace(
            [handle](std::u16string_view text) { return WriteToConsole(handle, text); });
        previous_ = stream_.rdbuf(&*buffer_);
    }
    // At the process's end the C++ library flushes its streams once more: they are handed
    // their own buffers back first.
    ~ConsoleStream() {
        if (buffer_) {
            stream_.flush();
            stream_.rdbuf(previous_);
        }
    }
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

private:
    std::ostream& stream_;
    std::optional<ConsoleTextBuffer> buffer_;
    std::streambuf* previous_ = nullptr;
};

} // namespace

void UseConsoleText() {
    static const ConsoleStream out(std::cout, STD_OUTPUT_HANDLE);
    static const ConsoleStream err(std::cerr, STD_ERROR_HANDLE);
}

bool StandardErrorIsATerminal() {
    return IsConsole(::GetStdHandle(STD_ERROR_HANDLE));
}

} // namespace skz::cli
