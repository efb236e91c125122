#pragma once

// The date and time registers of an archive record as the station fills them from its clock:
// day, month, hours, minutes and seconds, two BCD digits each. The clock keeps no year.

#include "proto/archive/ArchiveRecord.h"

#include <chrono>
#include <cstdint>

namespace skz {

// 0..99 as two BCD digits: 25 -> 0x25.
std::uint16_t ToBcd(unsigned value);

struct RecordStamp {
    std::uint16_t day;
    std::uint16_t month;
    std::uint16_t hours;
    std::uint16_t minutes;
    std::uint16_t seconds;
};

RecordStamp StampOf(std::chrono::local_seconds at);

// Writes the stamp of `at` into the registers of `record` (an array of 32 registers).
template <typename Record> void PutStamp(Record& record, std::chrono::local_seconds at) {
    const RecordStamp stamp = StampOf(at);
    record[DAY] = stamp.day;
    record[MONTH] = stamp.month;
    record[HOURS] = stamp.hours;
    record[MINUTES] = stamp.minutes;
    record[SECONDS] = stamp.seconds;
}

} // namespace skz
