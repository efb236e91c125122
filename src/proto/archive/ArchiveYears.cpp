#include "proto/archive/ArchiveYears.h"

#include "proto/archive/DatedRecord.h"

#include <cstdio>

namespace skz {

namespace {

using namespace std::chrono;

month_day MonthDay(const ArchiveLine& record) {
    return month_day{month{static_cast<unsigned>(record.month)},
                     day{static_cast<unsigned>(record.day)}};
}

local_seconds WallClockIn(const ArchiveLine& record, year recordYear) {
    // For a day beyond the month's end (29 February in a common year) the conversion counts
    // on into the next month.
    const local_days date{recordYear / MonthDay(record)};
    return date + hours{record.hours} + minutes{record.minutes} + seconds{record.seconds};
}

// Where a record falls in a leap year, so that every date the station writes has a place.
local_seconds CalendarPlace(const ArchiveLine& record) {
    constexpr year PLACE_YEAR{2000};
    return WallClockIn(record, PLACE_YEAR);
}

// `next` follows `previous` in the file: true when it lies so far back in the calendar that
// a new year must have begun between them.
bool StartsNextYear(const ArchiveLine& previous, const ArchiveLine& next) {
    return CalendarPlace(previous) - CalendarPlace(next) > NEW_YEAR_STEP_BACK;
}

// `next` follows `previous` in the file, almost a whole year later in the calendar: the clock
// was set back across New Year's midnight (00:20 on 1 January to 23:30 on 31 December).
bool StepsBackIntoLastYear(const ArchiveLine& previous, const ArchiveLine& next) {
    constexpr days YEAR_LESS_A_DAY{365};
    return CalendarPlace(next) - CalendarPlace(previous) > YEAR_LESS_A_DAY;
}

// +1 when `next` lies in the year after `previous`, -1 in the year before, else 0.
int YearStep(const ArchiveLine& previous, const ArchiveLine& next) {
    if (StartsNextYear(previous, next)) {
        return 1;
    }
    return StepsBackIntoLastYear(previous, next) ? -1 : 0;
}

year LastRecordYear(const ArchiveLine& last, year_month_day today) {
    const month_day written = MonthDay(last);
    const year_month_day tomorrow{sys_days{today} + days{1}};
    const bool afterToday = written > month_day{today.month(), today.day()} &&
                            written != month_day{tomorrow.month(), tomorrow.day()};
    return afterToday ? today.year() - years{1} : today.year();
}

} // namespace

std::vector<local_seconds> AssignYears(std::span<const ArchiveLine> records, year_month_day today) {
    std::vector<local_seconds> times(records.size());
    if (records.empty()) {
        return times;
    }
    std::size_t index = records.size() - 1;
    year recordYear = LastRecordYear(records[index], today);
    times[index] = WallClockIn(records[index], recordYear);
    while (index > 0) {
        --index;
        recordYear -= years{YearStep(records[index], records[index + 1])};
        times[index] = WallClockIn(records[index], recordYear);
    }
    return times;
}

local_seconds ArrivalYears::Next(const ArchiveLine& record) {
    if (!previous_) {
        year_ = LastRecordYear(record, today_);
    } else {
        year_ += years{YearStep(*previous_, record)};
    }
    previous_ = record;
    return WallClockIn(record, year_);
}

bool DatedAfterTomorrow(local_seconds time, year_month_day today) {
    return time >= local_days{today} + days{2};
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
