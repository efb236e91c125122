#include "cli/common/ProgramArguments.h"

#include <windows.h>
// CommandLineToArgvW; after windows.h, whose types it uses.
#include <shellapi.h>

namespace skz::cli {

// The command line as the system holds it, split as the C runtime splits argv
// (CommandLineToArgvW), in UTF-16.
std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    LPWSTR* split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (split == nullptr) {
        return {};
    }
    std::vector<std::u16string> wide;
    for (int i = 0; i < count; ++i) {
        wide.emplace_back(reinterpret_cast<const char16_t*>(split[i]));
    }
    ::LocalFree(split);
    return Utf8Arguments(wide);
}

} // namespace skz::cli
