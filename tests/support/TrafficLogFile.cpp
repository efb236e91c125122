/*
 * Turns the traffic log into byte strings and events, one record a line: a time stamp, a kind,
 * then text for "ev" or hexadecimal bytes for "rx" and "tx". Two flags carried from line to line
 * decide which "tx" bytes also count as the station's.
 */
#include "TrafficLogFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace skz::test {

TrafficLogFile ReadTrafficLog(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("no traffic log at " + path);
    }
    TrafficLogFile log;
    double last = 0;
    bool dataMode = false;
    bool stationSpeaks = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        double stamp = 0;
        std::string kind;
        fields >> stamp >> kind;
        // Equal stamps pass; one step back leaves the flag false for good.
        log.stampsInOrder = log.stampsInOrder && stamp >= last;
        last = stamp;
        if (kind == "ev") {
            std::string text;
            std::getline(fields >> std::ws, text);
            log.events.push_back(text);
            if (text == "mode data") {
                dataMode = true;
            } else if (text == "mode command") {
                // Both flags drop, so the next data mode again needs an "rx" before "tx" bytes
                // count.
                dataMode = stationSpeaks = false;
            }
            continue;
        }
        std::string bytes;
        for (std::string hex; fields >> hex;) {
            bytes.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
        }
        if (kind == "rx") {
            log.rx += bytes;
            stationSpeaks = stationSpeaks || dataMode;
        } else if (kind == "tx") {
            log.tx += bytes;
            if (stationSpeaks) {
                log.stationTx += bytes;
            }
        }
    }
    return log;
}

} // namespace skz::test
