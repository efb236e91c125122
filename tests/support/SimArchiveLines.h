#pragma once

// What the archive window makes of the simulator's archive: the lines of "TextRes.txt"
// and of the memo, built record by record as the tests expect them.

#include "station-sim/Archive.h"

#include <string>
#include <string_view>
#include <vector>

namespace skz::test {

// The records of `skz-station-sim --seed <seed> --records <count>` with the archiving
// period (register 41) `periodSeconds`.
std::vector<sim::ArchiveRecord> SimulatedRecords(std::uint32_t seed, std::int32_t count,
                                                 std::int32_t periodSeconds);

struct WindowLines {
    std::string file; // every line with its CR LF
    std::vector<std::string> memo;
};

WindowLines LinesOf(const std::vector<sim::ArchiveRecord>& records,
                    std::string_view decimalSeparator);

} // namespace skz::test
