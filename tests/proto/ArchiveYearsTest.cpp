#include "proto/archive/ArchiveYears.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace std::chrono;

struct Stamp {
    int day;
    int month;
    int hours;
    int minutes = 0;
};

std::vector<ArchiveLine> Lines(const std::vector<Stamp>& stamps) {
    std::vector<ArchiveLine> lines;
    for (const Stamp& stamp : stamps) {
        ArchiveLine line;
        line.day = stamp.day;
        line.month = stamp.month;
        line.hours = stamp.hours;
        line.minutes = stamp.minutes;
        lines.push_back(line);
    }
    return lines;
}

local_seconds At(int y, unsigned m, unsigned d, int h, int min = 0) {
    return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

constexpr year_month_day kToday{year{2026} / January / 5};

TEST(AssignYears, RecordsRunForwardAcrossANewYear) {
    const auto times =
        AssignYears(Lines({{30, 12, 22}, {31, 12, 23}, {1, 1, 0}, {2, 1, 1}}), kToday);
    const std::vector<local_seconds> expected = {At(2025, 12, 30, 22), At(2025, 12, 31, 23),
                                                 At(2026, 1, 1, 0), At(2026, 1, 2, 1)};
    EXPECT_EQ(times, expected);
}

TEST(AssignYears, EveryStepBackInTheCalendarIsAnotherYear) {
    // 1 June, then 1 March (a year on), then 1 February (another), the last in this year.
    const year_month_day today{year{2026} / February / 10};
    const auto times = AssignYears(Lines({{1, 6, 10}, {1, 3, 10}, {1, 2, 10}}), today);
    const std::vector<local_seconds> expected = {At(2024, 6, 1, 10), At(2025, 3, 1, 10),
                                                 At(2026, 2, 1, 10)};
    EXPECT_EQ(times, expected);

    // Equal stamps stay in one year; a clock set back by a minute counts as a new year.
    EXPECT_EQ(AssignYears(Lines({{3, 1, 10}, {3, 1, 10}}), kToday),
              (std::vector{At(2026, 1, 3, 10), At(2026, 1, 3, 10)}));
    EXPECT_EQ(AssignYears(Lines({{3, 1, 10, 1}, {3, 1, 10, 0}}), kToday),
              (std::vector{At(2025, 1, 3, 10, 1), At(2026, 1, 3, 10, 0)}));
}

TEST(AssignYears, TheLastRecordTakesTheYearOfItsLatestDayUpToTomorrow) {
    struct Case {
        year_month_day today;
        Stamp last;
        int year;
    };
    const std::vector<Case> cases = {
        {kToday, {5, 1, 23}, 2026},                      // today
        {kToday, {6, 1, 8}, 2026},                       // tomorrow: a clock ahead
        {kToday, {7, 1, 8}, 2025},                       // after tomorrow: last year's
        {kToday, {28, 12, 8}, 2025},                     // read in December, seen in January
        {year{2025} / December / 31, {31, 12, 8}, 2025}, //
        {year{2025} / December / 31, {1, 1, 0}, 2025},   // tomorrow's date, this year
        {year{2025} / June / 30, {1, 7, 0}, 2025},       //
        {year{2025} / June / 30, {2, 7, 0}, 2024},       //
    };
    for (const auto& [today, last, expectedYear] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(today.year()) << "-"
                                        << static_cast<unsigned>(today.month()) << "-"
                                        << static_cast<unsigned>(today.day()) << " last "
                                        << last.day << "." << last.month);
        const auto times = AssignYears(Lines({last}), today);
        ASSERT_EQ(times.size(), 1u);
        const year_month_day date{floor<days>(times[0])};
        EXPECT_EQ(date.year(), year{expectedYear});
    }
}

TEST(AssignYears, TwentyNinthOfFebruary) {
    const year_month_day leapToday{year{2024} / March / 10};
    EXPECT_EQ(AssignYears(Lines({{28, 2, 23}, {29, 2, 1}, {1, 3, 0}}), leapToday),
              (std::vector{At(2024, 2, 28, 23), At(2024, 2, 29, 1), At(2024, 3, 1, 0)}));

    // In a common year it counts on into 1 March, never past the record that follows.
    const year_month_day commonToday{year{2025} / March / 10};
    EXPECT_EQ(AssignYears(Lines({{28, 2, 23}, {29, 2, 1}, {1, 3, 5}}), commonToday),
              (std::vector{At(2025, 2, 28, 23), At(2025, 3, 1, 1), At(2025, 3, 1, 5)}));
    EXPECT_EQ(AssignYears(Lines({{29, 2, 9}, {1, 3, 5}}), commonToday),
              (std::vector{At(2025, 3, 1, 5), At(2025, 3, 1, 5)}));
}

TEST(ArrivalYears, RecordsAsTheyArriveGetTheYearsOfTheWholeFile) {
    // Archives of less than a year, read on 5 January 2026: across the new year, all of last
    // year, a day ahead of the PC's clock, and all of this year.
    const std::vector<std::vector<Stamp>> archives = {
        {{30, 12, 22}, {31, 12, 23}, {1, 1, 0}, {2, 1, 1}},
        {{10, 2, 8}, {1, 7, 8}, {20, 12, 8}},
        {{5, 1, 8}, {6, 1, 8}},
        {{1, 1, 0}, {4, 1, 12}},
    };
    for (const auto& stamps : archives) {
        SCOPED_TRACE(stamps.front().month);
        const auto lines = Lines(stamps);
        ArrivalYears arrival(kToday);
        std::vector<local_seconds> times;
        for (const ArchiveLine& line : lines) {
            times.push_back(arrival.Next(line));
        }
        EXPECT_EQ(times, AssignYears(lines, kToday));
    }
}

TEST(AssignYears, NoRecordsNoTimes) {
    EXPECT_TRUE(AssignYears({}, kToday).empty());
}

} // namespace
} // namespace skz
