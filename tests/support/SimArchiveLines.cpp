/*
 * Regenerates the simulator's records from the same seed, count and period, then renders them with
 * the program's own ConvDataArch, so a comparison with these lines tests the reading and storing
 * around that conversion, not the conversion itself.
 */
#include "SimArchiveLines.h"

#include "proto/archive/ConvDataArch.h"

namespace skz::test {

std::vector<sim::ArchiveRecord> SimulatedRecords(std::uint32_t seed, std::int32_t count,
                                                 std::int32_t periodSeconds) {
    const sim::Archive archive(seed, count, periodSeconds);
    std::vector<sim::ArchiveRecord> records;
    for (std::int32_t i = 0; i < count; ++i) {
        records.push_back(archive.Record(i));
    }
    return records;
}

WindowLines LinesOf(const std::vector<sim::ArchiveRecord>& records,
                    std::string_view decimalSeparator) {
    WindowLines lines;
    for (const auto& record : records) {
        std::string fileLine;
        std::string memoLine;
        ConvDataArch(std::vector<std::int32_t>(record.begin(), record.end()), decimalSeparator,
                     fileLine, memoLine);
        // File lines run together in one string; memo lines stay separate, without line ends.
        lines.file += fileLine + "\r\n";
        lines.memo.push_back(memoLine);
    }
    return lines;
}

} // namespace skz::test
