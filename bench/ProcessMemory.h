#pragma once

// The memory and CPU figures of processes, for the benchmarks that report them.

#include <string>

namespace skz::bench {

// Kilobytes of a line of a /proc file in the "Key:  123 kB" form (/proc/<pid>/status,
// /proc/<pid>/smaps_rollup); 0 when there is none.
double ProcFileKilobytes(const std::string& path, const std::string& key);

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM"); 0 when there is none.
double StatusKilobytes(const std::string& key);

// The CPU seconds (user and system) of the finished child processes waited for so far.
double ChildrenCpuSeconds();

} // namespace skz::bench
