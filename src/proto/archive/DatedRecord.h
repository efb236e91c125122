#pragma once

// An archive record with its year assigned: the wall-clock time of the station's clock (no
// time zone) and the record's figures. What the history keeps and hands out.

#include "proto/archive/ArchiveLineParser.h"

#include <chrono>
#include <span>
#include <vector>

namespace skz {

struct DatedRecord {
    std::chrono::local_seconds time;
    ArchiveLine record;

    friend bool operator==(const DatedRecord&, const DatedRecord&) = default;
};

// The records of a file with the times AssignYears gives them.
std::vector<DatedRecord> DateRecords(std::span<const ArchiveLine> records,
                                     std::chrono::year_month_day today);

} // namespace skz
