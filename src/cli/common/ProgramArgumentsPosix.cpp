#include "cli/common/ProgramArguments.h"

namespace skz::cli {

// The arguments are the bytes the caller passed: UTF-8 in the users' locales.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

} // namespace skz::cli
