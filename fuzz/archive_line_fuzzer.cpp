// Any text as an archive file through the line parser and the year assignment, whose rule is
// checked record by record; and a record made from the same bytes written by ConvDataArch and
// read back.

#include "proto/archive/ArchiveLineParser.h"
#include "proto/archive/ArchiveRecord.h"
#include "proto/archive/ArchiveYears.h"
#include "proto/archive/ConvDataArch.h"
#include "proto/archive/RecordStamp.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A record's time is its own day, month and time of day in the year given; a 29 February in
// a year without one falls on 1 March.
void CheckDated(const skz::ArchiveLine& record, local_seconds time) {
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    Check(clock.hours().count() == record.hours && clock.minutes().count() == record.minutes &&
          clock.seconds().count() == record.seconds);
    const bool leapDayMoved = record.month == 2 && record.day == 29 && !date.year().is_leap();
    const auto [wantedMonth, wantedDay] =
        leapDayMoved
            ? std::pair{3U, 1U}
            : std::pair{static_cast<unsigned>(record.month), static_cast<unsigned>(record.day)};
    Check(static_cast<unsigned>(date.month()) == wantedMonth &&
          static_cast<unsigned>(date.day()) == wantedDay);
}

// Years run forward with the file: a step back is a clock set back, never longer than the step
// back that starts a new year; a step forward is shorter than a year.
void CheckStep(local_seconds previous, local_seconds next) {
    if (next < previous) {
        Check(previous - next <= skz::NEW_YEAR_STEP_BACK);
    } else {
        Check(next - previous < years{1});
    }
}

void ReadWholeFile(std::string_view text) {
    const skz::ArchiveText parsed = skz::ParseArchiveText(text);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    Check(parsed.records.size() + parsed.skipped <= lines);
    for (const skz::ArchiveLine& record : parsed.records) {
        Check(record.month >= 1 && record.month <= 12 && record.day >= 1 && record.day <= 31);
        Check(record.hours >= 0 && record.hours <= 23 && record.minutes >= 0 &&
              record.minutes <= 59 && record.seconds >= 0 && record.seconds <= 59);
    }
    constexpr year_month_day TODAY = year{2026} / January / 10;
    const auto times = skz::AssignYears(parsed.records, TODAY);
    Check(times.size() == parsed.records.size());
    for (std::size_t index = 0; index < times.size(); ++index) {
        CheckDated(parsed.records[index], times[index]);
    }
    for (std::size_t index = 1; index < times.size(); ++index) {
        CheckStep(times[index - 1], times[index]);
    }
    Check(times.empty() || !skz::DatedAfterTomorrow(times.back(), TODAY));
}

// The first bytes as registers, the date and time made valid, through the file text and back.
void WriteAndReadBack(const std::uint8_t* data, std::size_t size) {
    if (size < 1 + 2 * 14) {
        return;
    }
    std::vector<std::int32_t> record(skz::ARCH_RECORD_REGISTERS, 0);
    for (std::size_t index = 0; index < 14; ++index) {
        record[index] = data[1 + 2 * index] << 8 | data[2 + 2 * index];
    }
    const auto field = [&](std::size_t index, unsigned span, unsigned lowest) {
        const unsigned value = static_cast<unsigned>(record[index]) % span + lowest;
        record[index] = skz::ToBcd(value);
        return static_cast<int>(value);
    };
    const int day = field(skz::DAY, 28, 1);
    const int month = field(skz::MONTH, 12, 1);
    const int hours = field(skz::HOURS, 24, 0);
    const int minutes = field(skz::MINUTES, 60, 0);
    const int seconds = field(skz::SECONDS, 60, 0);

    std::string line;
    std::string memo;
    skz::ConvDataArch(record, data[0] % 2 == 0 ? "," : ".", line, memo);
    const auto parsed = skz::ParseArchiveLine(line);
    Check(parsed.has_value());
    Check(parsed->day == day && parsed->month == month && parsed->hours == hours &&
          parsed->minutes == minutes && parsed->seconds == seconds);
    Check(parsed->outputVoltage == record[skz::OUTPUT_VOLTAGE] &&
          parsed->outputCurrent == record[skz::OUTPUT_CURRENT] &&
          parsed->potential == record[skz::POTENTIAL] && parsed->battery == record[skz::BATTERY] &&
          parsed->mains == record[skz::MAINS]);
    Check(parsed->energy ==
          static_cast<std::int64_t>(record[skz::ENERGY_HIGH]) * 65536 + record[skz::ENERGY_LOW]);
    Check(parsed->state == skz::ArchStateOf(record[skz::STATE]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadWholeFile(std::string_view(reinterpret_cast<const char*>(data), size));
    WriteAndReadBack(data, size);
    return 0;
}
