#include "proto/archive/ArchiveYears.h"

#include "proto/archive/DatedRecord.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace skz {

namespace {

using namespace std::chrono;

auto CalendarPlace(const ArchiveLine& record) {
    return std::tie(record.month, record.day, record.hours, record.minutes, record.seconds);
}

month_day MonthDay(const ArchiveLine& record) {
    return month_day{month{static_cast<unsigned>(record.month)},
                     day{static_cast<unsigned>(record.day)}};
}

year LastRecordYear(const ArchiveLine& last, year_month_day today) {
    const month_day written = MonthDay(last);
    const year_month_day tomorrow{sys_days{today} + days{1}};
    const bool afterToday = written > month_day{today.month(), today.day()} &&
                            written != month_day{tomorrow.month(), tomorrow.day()};
    return afterToday ? today.year() - years{1} : today.year();
}

local_seconds WallClock(const ArchiveLine& record, year recordYear) {
    // For a day beyond the month's end (29 February in a common year) the conversion counts
    // on into the next month.
    const local_days date{recordYear / MonthDay(record)};
    return date + hours{record.hours} + minutes{record.minutes} + seconds{record.seconds};
}

} // namespace

std::vector<local_seconds> AssignYears(std::span<const ArchiveLine> records, year_month_day today) {
    std::vector<local_seconds> times(records.size());
    if (records.empty()) {
        return times;
    }
    std::size_t index = records.size() - 1;
    year recordYear = LastRecordYear(records[index], today);
    times[index] = WallClock(records[index], recordYear);
    while (index > 0) {
        --index;
        if (CalendarPlace(records[index]) > CalendarPlace(records[index + 1])) {
            recordYear -= years{1};
        }
        // Only a 29 February counted on into March can land after the record that follows.
        times[index] = std::min(WallClock(records[index], recordYear), times[index + 1]);
    }
    return times;
}

local_seconds ArrivalYears::Next(const ArchiveLine& record) {
    if (!previous_) {
        year_ = LastRecordYear(record, today_);
    } else if (CalendarPlace(record) < CalendarPlace(*previous_)) {
        year_ += years{1};
    }
    previous_ = record;
    return WallClock(record, year_);
}

std::vector<DatedRecord> DateRecords(std::span<const ArchiveLine> records, year_month_day today) {
    const auto times = AssignYears(records, today);
    std::vector<DatedRecord> dated;
    dated.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        dated.push_back({times[i], records[i]});
    }
    return dated;
}

std::string IsoDateTime(std::chrono::local_seconds time) {
    using namespace std::chrono;
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

} // namespace skz
