#include "proto/archive/ArchiveYears.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <ostream>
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

TEST(AssignYears, OnlyAStepBackOfMoreThanHalfAYearIsAnotherYear) {
    // 20 December, then 1 June (a year on), 30 November, then 1 February (another), the last
    // in this year.
    const year_month_day today{year{2026} / February / 10};
    const auto times =
        AssignYears(Lines({{20, 12, 10}, {1, 6, 10}, {30, 11, 10}, {1, 2, 10}}), today);
    const std::vector<local_seconds> expected = {At(2024, 12, 20, 10), At(2025, 6, 1, 10),
                                                 At(2025, 11, 30, 10), At(2026, 2, 1, 10)};
    EXPECT_EQ(times, expected);

    // Equal stamps stay in one year, and so does a step back of just under half a year.
    EXPECT_EQ(AssignYears(Lines({{3, 1, 10}, {3, 1, 10}}), kToday),
              (std::vector{At(2026, 1, 3, 10), At(2026, 1, 3, 10)}));
    EXPECT_EQ(AssignYears(Lines({{1, 7, 0}, {1, 1, 1}}), kToday),
              (std::vector{At(2026, 7, 1, 0), At(2026, 1, 1, 1)}));
}

struct LastRecordCase {
    const char* name;
    year_month_day today;
    Stamp last;
    int year;
};

class LastRecordYear : public testing::TestWithParam<LastRecordCase> {};

TEST_P(LastRecordYear, TheYearOfItsLatestDayUpToTomorrow) {
    const auto& [name, today, last, expectedYear] = GetParam();
    const auto times = AssignYears(Lines({last}), today);
    ASSERT_EQ(times.size(), 1u);
    const year_month_day date{floor<days>(times[0])};
    EXPECT_EQ(date.year(), year{expectedYear});
}

INSTANTIATE_TEST_SUITE_P(
    AssignYears, LastRecordYear,
    testing::ValuesIn(std::vector<LastRecordCase>{
        {"today", kToday, {5, 1, 23}, 2026},
        {"tomorrow a clock ahead", kToday, {6, 1, 8}, 2026},
        {"after tomorrow last years", kToday, {7, 1, 8}, 2025},
        {"read in December seen in January", kToday, {28, 12, 8}, 2025},
        {"31 December on the day", year{2025} / December / 31, {31, 12, 8}, 2025},
        {"31 December tomorrows date this year", year{2025} / December / 31, {1, 1, 0}, 2025},
        {"30 June tomorrow", year{2025} / June / 30, {1, 7, 0}, 2025},
        {"30 June after tomorrow", year{2025} / June / 30, {2, 7, 0}, 2024},
    }),
    test::RowName{});

// One archive, as the live read dates it record by record and as the file form dates it
// afterwards; `expected` is the truth.
struct YearCase {
    const char* name;
    year_month_day today;
    std::vector<Stamp> stamps;
    std::vector<local_seconds> expected;
};

void PrintTo(const YearCase& yearCase, std::ostream* out) {
    *out << yearCase.name;
}

std::vector<local_seconds> ArrivalTimes(const std::vector<ArchiveLine>& lines,
                                        year_month_day today) {
    ArrivalYears arrival(today);
    std::vector<local_seconds> times;
    for (const ArchiveLine& line : lines) {
        times.push_back(arrival.Next(line));
    }
    return times;
}

class BothYearForms : public testing::TestWithParam<YearCase> {};

TEST_P(BothYearForms, GiveTheTrueTimes) {
    const YearCase& yearCase = GetParam();
    const auto lines = Lines(yearCase.stamps);
    EXPECT_EQ(AssignYears(lines, yearCase.today), yearCase.expected);
    const auto arrived = ArrivalTimes(lines, yearCase.today);
    EXPECT_EQ(arrived, yearCase.expected);
    for (const local_seconds time : arrived) {
        EXPECT_FALSE(DatedAfterTomorrow(time, yearCase.today));
    }
}

const year_month_day kAutumn{year{2026} / November / 2};

INSTANTIATE_TEST_SUITE_P(
    ArchivesShorterThanAYear, BothYearForms,
    testing::Values(
        YearCase{
            "NewYear",
            kToday,
            {{30, 12, 22}, {31, 12, 23}, {1, 1, 0}, {2, 1, 1}},
            {At(2025, 12, 30, 22), At(2025, 12, 31, 23), At(2026, 1, 1, 0), At(2026, 1, 2, 1)}},
        // 00:30 becomes 23:30 of the day before: the clock went back an hour at midnight.
        YearCase{"HourSetBackAcrossMidnight",
                 kAutumn,
                 {{25, 10, 23, 30}, {26, 10, 0, 30}, {25, 10, 23, 40}, {26, 10, 0, 40}},
                 {At(2026, 10, 25, 23, 30), At(2026, 10, 26, 0, 30), At(2026, 10, 25, 23, 40),
                  At(2026, 10, 26, 0, 40)}},
        YearCase{"HourSetBackAcrossNewYearsEve",
                 kToday,
                 {{31, 12, 23, 50}, {1, 1, 0, 20}, {31, 12, 23, 30}, {1, 1, 0, 40}},
                 {At(2025, 12, 31, 23, 50), At(2026, 1, 1, 0, 20), At(2025, 12, 31, 23, 30),
                  At(2026, 1, 1, 0, 40)}},
        YearCase{"AllOfLastYear",
                 kToday,
                 {{10, 2, 8}, {1, 7, 8}, {20, 12, 8}},
                 {At(2025, 2, 10, 8), At(2025, 7, 1, 8), At(2025, 12, 20, 8)}},
        YearCase{"ADayAheadOfThePcsClock",
                 kToday,
                 {{5, 1, 8}, {6, 1, 8}},
                 {At(2026, 1, 5, 8), At(2026, 1, 6, 8)}},
        YearCase{"AllOfThisYear",
                 kToday,
                 {{1, 1, 0}, {4, 1, 12}},
                 {At(2026, 1, 1, 0), At(2026, 1, 4, 12)}},
        YearCase{"MinuteSetBack",
                 kToday,
                 {{3, 1, 10, 1}, {3, 1, 10, 0}, {3, 1, 10, 10}},
                 {At(2026, 1, 3, 10, 1), At(2026, 1, 3, 10, 0), At(2026, 1, 3, 10, 10)}},
        YearCase{"TwentyNinthOfFebruary",
                 year{2024} / March / 10,
                 {{28, 2, 23}, {29, 2, 1}, {1, 3, 0}},
                 {At(2024, 2, 28, 23), At(2024, 2, 29, 1), At(2024, 3, 1, 0)}},
        // A year without one counts it on into 1 March.
        YearCase{"TwentyNinthOfFebruaryInACommonYear",
                 year{2025} / March / 10,
                 {{28, 2, 23}, {29, 2, 9}, {1, 3, 5}},
                 {At(2025, 2, 28, 23), At(2025, 3, 1, 9), At(2025, 3, 1, 5)}},
        // The longest archive both forms date alike: from the day after tomorrow a year ago
        // (earlier days are taken for this year's, the clock a day ahead) to today.
        YearCase{"AYearLessTheDaysGrace",
                 kToday,
                 {{7, 1, 0}, {1, 4, 0}, {1, 7, 0}, {1, 10, 0}, {31, 12, 23}, {5, 1, 12}},
                 {At(2025, 1, 7, 0), At(2025, 4, 1, 0), At(2025, 7, 1, 0), At(2025, 10, 1, 0),
                  At(2025, 12, 31, 23), At(2026, 1, 5, 12)}}),
    [](const testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

TEST(ArrivalYears, AnArchiveOfExactlyAYearIsDatedOnlyByTheFileForm) {
    // From 5 January 2025 to 5 January 2026, read that day: the file form dates it from its
    // last record. On arrival the first record could be today's or a year old; taken for
    // today's, every later one would lie after tomorrow, which the live read does not keep.
    const auto lines = Lines({{5, 1, 0}, {1, 4, 0}, {1, 10, 0}, {5, 1, 1}});
    EXPECT_EQ(AssignYears(lines, kToday), (std::vector{At(2025, 1, 5, 0), At(2025, 4, 1, 0),
                                                       At(2025, 10, 1, 0), At(2026, 1, 5, 1)}));
    const auto arrived = ArrivalTimes(lines, kToday);
    EXPECT_FALSE(DatedAfterTomorrow(arrived[0], kToday));
    for (std::size_t i = 1; i < arrived.size(); ++i) {
        EXPECT_TRUE(DatedAfterTomorrow(arrived[i], kToday)) << i;
    }
}

TEST(DatedAfterTomorrow, TomorrowIsTheLastDayALiveRecordMayCarry) {
    EXPECT_FALSE(DatedAfterTomorrow(At(2026, 1, 5, 23, 59), kToday));
    EXPECT_FALSE(DatedAfterTomorrow(At(2026, 1, 6, 23, 59), kToday));
    EXPECT_TRUE(DatedAfterTomorrow(At(2026, 1, 7, 0), kToday));
}

TEST(AssignYears, NoRecordsNoTimes) {
    EXPECT_TRUE(AssignYears({}, kToday).empty());
}

} // namespace
} // namespace skz
