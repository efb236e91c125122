#pragma once

// The list of stations of a sweep: CSV with a header row naming the columns name and phone,
// optionally port, speed, collector (the machine a shared queue's station is pinned to) and
// profile (the fleet profile the station's record is judged by), in any order. Lines end in LF or
// CR LF; a UTF-8 byte-order mark is read past; fields may be quoted ("a, b", "" for a quote);
// blanks around unquoted fields are dropped; blank lines and lines starting with # are skipped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

// A stations file larger than this is not a stations file.
inline constexpr std::size_t MAX_STATIONS_FILE = std::size_t{4} * 1024 * 1024;

struct StationEntry {
    std::size_t line = 0; // counted from 1
    std::string name;
    std::string phone;
    std::string port;      // the file's, else the default given
    std::string speed;     // the file's, else the default given
    bool pinned = false;   // the port is the file's: only that modem may call the station
    std::string collector; // the file's; empty: any
    std::string profile;   // the file's fleet profile; empty: the one the command names
};

struct SkippedLine {
    std::size_t line = 0;
    std::string why;
};

struct StationsList {
    std::vector<StationEntry> stations;
    std::vector<SkippedLine> skipped;
    // Why the whole file cannot be used (no header, a column missing or unknown); empty
    // when it can.
    std::string error;
};

// A line with a wrong number of fields, an empty name or phone, a control character
// anywhere, a speed that is not a whole number, or no port (neither in the file nor a
// default) is skipped with the reason.
StationsList ParseStations(std::string_view text, std::string_view defaultPort,
                           std::string_view defaultSpeed);

} // namespace skz::cli
