#include "cli/common/BinaryStandardStreams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace skz::cli {

// The C runtime opens both in text mode, which writes every "\n" as "\r\n".
void UseBinaryStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

} // namespace skz::cli
