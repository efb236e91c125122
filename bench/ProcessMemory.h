#pragma once

// The process's own memory figures, for the benchmarks that report them.

#include <string>

namespace skz::bench {

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM"); 0 when there is none.
double StatusKilobytes(const std::string& key);

} // namespace skz::bench
