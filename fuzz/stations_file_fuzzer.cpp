// Arbitrary bytes as the stations file of a sweep. Every station read or line refused names a
// line of the input, each line at most once and in order; a station read has a name, a phone
// and a port, none with a control character. The sanitizers see that nothing is read past
// the input.

#include "cli/sweep/StationsFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool Plain(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

void CheckList(std::string_view text, std::string_view defaultPort) {
    const auto list = skz::cli::ParseStations(text, defaultPort, "9600");
    const std::size_t lines =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!list.error.empty()) {
        Check(list.stations.empty());
        return;
    }
    std::size_t last = 0;
    std::size_t station = 0;
    std::size_t skipped = 0;
    // Stations and refused lines merged by line number: every number names a line of the
    // input, none twice.
    while (station < list.stations.size() || skipped < list.skipped.size()) {
        const bool takeStation = skipped == list.skipped.size() ||
                                 (station < list.stations.size() &&
                                  list.stations[station].line < list.skipped[skipped].line);
        const std::size_t line =
            takeStation ? list.stations[station++].line : list.skipped[skipped++].line;
        Check(line > last && line <= lines);
        last = line;
    }
    for (const auto& entry : list.stations) {
        Check(!entry.name.empty() && !entry.phone.empty() && !entry.port.empty());
        Check(Plain(entry.name) && Plain(entry.phone) && Plain(entry.port) && Plain(entry.speed));
    }
    for (const auto& refused : list.skipped) {
        Check(!refused.why.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckList(text, "");
    CheckList(text, "/dev/ttyUSB0");
    return 0;
}
