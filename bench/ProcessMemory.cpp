/*
 * Takes process figures from the Linux kernel, scanning /proc text files for a key and asking
 * getrusage for child CPU time.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <sys/resource.h>

namespace skz::bench {

double ProcFileKilobytes(const std::string& path, const std::string& key) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with(key + ":")) {
            // stod skips the blanks and stops at the unit, so "VmRSS:  5120 kB" gives 5120.
            return std::stod(line.substr(key.size() + 1));
        }
    }
    return 0;
}

double StatusKilobytes(const std::string& key) {
    return ProcFileKilobytes("/proc/self/status", key);
}

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace skz::bench
