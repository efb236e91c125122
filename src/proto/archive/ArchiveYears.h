#pragma once

// The archive's lines carry day and month but no year. Years are given so that the records
// run forward in the file's order: a record more than half a year earlier in the calendar
// than the one before it (31.12 -> 01.01) starts the next year. A smaller step back is the
// station's clock set back (the autumn change, a fast clock corrected) within the same year,
// and so is a step from the first hour of 1 January back into 31 December.
// The last record takes the current year, or the year before when its day lies after today
// (a file read before the turn of the year and looked at after it); a day's grace allows for
// a station clock a little ahead of the PC's.

#include "proto/archive/ArchiveLineParser.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skz {

// The wall-clock time of every record, in the file's order; the times carry no time zone,
// like the station's clock, and step back where the clock was set back. A 29 February in a
// year without one falls on 1 March.
std::vector<std::chrono::local_seconds> AssignYears(std::span<const ArchiveLine> records,
                                                    std::chrono::year_month_day today);

// The years of records as they arrive during a read on `today`, oldest first, before the
// read's last record is known: the first record takes the year that puts it on or before
// today (with the day's grace), and a step back of more than half a year starts the next
// year. For an archive that spans less than a year these are the times AssignYears gives the
// whole file afterwards, set-back clocks included.
class ArrivalYears {
public:
    explicit ArrivalYears(std::chrono::year_month_day today) : today_(today) {}
    std::chrono::local_seconds Next(const ArchiveLine& record);

private:
    std::chrono::year_month_day today_;
    std::optional<ArchiveLine> previous_;
    std::chrono::year year_{0};
};

// A step back in the calendar longer than this from one record to the next is the turn of a
// year; a shorter one is the station's clock set back.
inline constexpr std::chrono::days NEW_YEAR_STEP_BACK{183};

// Whether a time given on arrival lies after the day after `today`: no true record can, so
// the live read keeps no such record.
bool DatedAfterTomorrow(std::chrono::local_seconds time, std::chrono::year_month_day today);

// A record's time as the CSV exports write it: 2025-12-31T23:00:00.
std::string IsoDateTime(std::chrono::local_seconds time);

} // namespace skz
