#pragma once

#include "cli/common/CommandLine.h"

#include <string_view>

namespace skz::cli {

std::string_view ProgramHelp();
// The help of one command; the program's for Command::None.
std::string_view CommandHelp(Command command);

} // namespace skz::cli
