#pragma once

// The archive's lines carry day and month but no year. Years are given so that the records
// run forward in the file's order: a record earlier in the calendar than the one before it
// starts the next year. The last record takes the current year, or the year before when its
// day lies after today (a file read before the turn of the year and looked at after it); a
// day's grace allows for a station clock a little ahead of the PC's.

#include "proto/archive/ArchiveLineParser.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skz {

// The wall-clock time of every record, in the file's order and never decreasing; the times
// carry no time zone, like the station's clock. A 29 February in a year without one falls
// on 1 March, but never after the record that follows it.
std::vector<std::chrono::local_seconds> AssignYears(std::span<const ArchiveLine> records,
                                                    std::chrono::year_month_day today);

// The years of records as they arrive during a read on `today`, oldest first, before the
// read's last record is known: the first record takes the year that puts it on or before
// today (with the day's grace), and a record earlier in the calendar than the one before it
// starts the next year. For an archive that spans less than a year these are the times
// AssignYears gives the whole file afterwards.
class ArrivalYears {
public:
    explicit ArrivalYears(std::chrono::year_month_day today) : today_(today) {}
    std::chrono::local_seconds Next(const ArchiveLine& record);

private:
    std::chrono::year_month_day today_;
    std::optional<ArchiveLine> previous_;
    std::chrono::year year_{0};
};

// A record's time as the CSV exports write it: 2025-12-31T23:00:00.
std::string IsoDateTime(std::chrono::local_seconds time);

} // namespace skz
