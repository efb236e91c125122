#include "cli/common/ConsoleStreams.h"

#include <cstdio>
#include <unistd.h>

namespace skz::cli {

// A terminal takes UTF-8 bytes in the users' locales.
void UseConsoleText() {}

bool StandardErrorIsATerminal() {
    return ::isatty(::fileno(stderr)) != 0;
}

} // namespace skz::cli
