#pragma once

// The archive's lines carry day and month but no year. Years are given so that the records
// run forward in the file's order: a record earlier in the calendar than the one before it
// starts the next year. The last record takes the current year, or the year before when its
// day lies after today (a file read before the turn of the year and looked at after it); a
// day's grace allows for a station clock a little ahead of the PC's.

#include "proto/archive/ArchiveLineParser.h"

#include <chrono>
#include <span>
#include <string>
#include <vector>

namespace skz {

// The wall-clock time of every record, in the file's order and never decreasing; the times
// carry no time zone, like the station's clock. A 29 February in a year without one falls
// on 1 March, but never after the record that follows it.
std::vector<std::chrono::local_seconds> AssignYears(std::span<const ArchiveLine> records,
                                                    std::chrono::year_month_day today);

// A record's time as the CSV exports write it: 2025-12-31T23:00:00.
std::string IsoDateTime(std::chrono::local_seconds time);

} // namespace skz
