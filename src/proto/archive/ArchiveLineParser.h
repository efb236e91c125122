#pragma once

// "TextRes.txt" read back: each line as ConvDataArch wrote it, turned into the record's
// figures again. The decimal separator of the numbers may be a comma or a dot (the file is
// written with the user's), and any run of blanks stands for the blanks between the parts
// (an editor may have trimmed or widened them). Labels, units and their order are exact.

#include "proto/archive/ArchState.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace skz {

struct ArchiveLine {
    // The record's date and time as written; the year is not in the file.
    int day = 0;
    int month = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // Hundredths of a volt, an ampere or a kilowatt-hour, as the station counts them.
    std::int64_t outputVoltage = 0;
    std::int64_t outputCurrent = 0;
    std::int64_t potential = 0;
    ArchState state = ArchState::Off;
    std::int64_t battery = 0;
    std::int64_t mains = 0;
    std::int64_t energy = 0;

    friend bool operator==(const ArchiveLine&, const ArchiveLine&) = default;
};

// None for a line that is not a record line: a part missing, out of order or misspelt, a
// number that is not one, a date or time that no calendar has (31.04, 24:00), or anything
// after the energy counter's unit.
std::optional<ArchiveLine> ParseArchiveLine(std::string_view line);

struct ArchiveText {
    std::vector<ArchiveLine> records; // in the file's order
    std::size_t skipped = 0;          // lines with content that are not record lines
};

// The whole file: lines end in LF or CR LF, a leading UTF-8 byte-order mark is ignored, and
// lines holding nothing but blanks are neither records nor counted as skipped.
ArchiveText ParseArchiveText(std::string_view text);

} // namespace skz
