#pragma once

// Archive files made up for the viewer's tests and benchmark: records at a fixed period,
// written line by line by ConvDataArch as the main program writes "TextRes.txt", with the
// output, the potential, the supply and the counter moving as a station's do, and spells
// of alarm (mains lost, the battery carrying the station) and of off.

#include "proto/archive/ArchState.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace skz::graphic::test {

struct SampleArchive {
    std::chrono::local_seconds start;
    std::chrono::seconds period{3600};
    int count = 0;
    std::string separator = ",";
};

// The registers of record `index` (32, as the station streams them).
std::vector<std::int32_t> SampleRecord(const SampleArchive& sample, int index);
ArchState SampleState(int index);

// The file text: every record's line ending in CR LF.
std::string SampleArchiveText(const SampleArchive& sample);

// Truncates `path` and writes `text` into it; false when it cannot.
bool WriteFile(const QString& path, const std::string& text);

} // namespace skz::graphic::test
