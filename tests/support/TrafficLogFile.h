#pragma once

// Reads the traffic log that skz-station-sim writes with --log.

#include <string>
#include <vector>

namespace skz::test {

struct TrafficLogFile {
    std::string rx;        // every byte the program sent, in order
    std::string tx;        // every byte the program was sent, in order
    std::string stationTx; // the station's bytes: those sent in data mode once the program
                           // has sent something there (the tail of the CONNECT line still
                           // goes out after the switch)
    std::vector<std::string> events;
    bool stampsInOrder = true;
};

// Throws std::runtime_error when the log cannot be read.
TrafficLogFile ReadTrafficLog(const std::string& path);

} // namespace skz::test
