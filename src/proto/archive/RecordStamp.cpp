/*
 * Splits a wall-clock time into calendar date and time of day, and packs each part as BCD for the
 * record's registers.
 */
#include "proto/archive/RecordStamp.h"

namespace skz {

std::uint16_t ToBcd(unsigned value) {
    // 47 gives 4 << 4 | 7 = 0x47; hundreds are dropped, so 123 gives 0x23.
    return static_cast<std::uint16_t>((value / 10 % 10) << 4 | value % 10);
}

RecordStamp StampOf(std::chrono::local_seconds at) {
    using namespace std::chrono;
    // Rounds towards the past, so the time of day is not negative even before 1970.
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return {ToBcd(static_cast<unsigned>(date.day())), ToBcd(static_cast<unsigned>(date.month())),
            ToBcd(static_cast<unsigned>(time.hours().count())),
            ToBcd(static_cast<unsigned>(time.minutes().count())),
            ToBcd(static_cast<unsigned>(time.seconds().count()))};
}

} // namespace skz
