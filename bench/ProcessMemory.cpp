#include "ProcessMemory.h"

#include <fstream>

namespace skz::bench {

double ProcFileKilobytes(const std::string& path, const std::string& key) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.starts_with(key + ":")) {
            return std::stod(line.substr(key.size() + 1));
        }
    }
    return 0;
}

double StatusKilobytes(const std::string& key) {
    return ProcFileKilobytes("/proc/self/status", key);
}

} // namespace skz::bench
