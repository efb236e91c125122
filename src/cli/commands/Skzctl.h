#pragma once

// skzctl from its arguments (without the program name) to its exit status.

#include <ostream>
#include <string>
#include <vector>

namespace skz::cli {

int RunSkzctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace skz::cli
