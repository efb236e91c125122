/*
 * Pins how typed text becomes a calendar day and how an inclusive last day becomes the end of a
 * time range. TypedDay is run over a table of accepted and refused texts, where a refusal is an
 * empty optional and not an exception. EndAfterLastDay is checked at the ends of a month, of a
 * leap year's 28 February and of a year, where adding one to the day number would go wrong.
 */
#include "proto/text/CalendarDay.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace skz {
namespace {

using namespace std::chrono;

struct TypedDayRow {
    const char* name;
    const char* text;
    std::optional<year_month_day> day;
};

class TypedDayOf : public testing::TestWithParam<TypedDayRow> {};

// Comparing whole optionals covers both outcomes: a refused text must give nullopt, and an
// accepted one exactly this day.
TEST_P(TypedDayOf, EitherFormAndOnlyDaysTheCalendarHas) {
    EXPECT_EQ(TypedDay(GetParam().text), GetParam().day);
}

// Order is not guessed: "03.31.2025" is read day first, gives month 31 and is refused instead of
// swapped. "yesterday!" and "2025-+3-10" have ten characters like the accepted forms, so a length
// check alone would let them through, and a number parser that takes signs would read +3 as 3.
INSTANTIATE_TEST_SUITE_P(Texts, TypedDayOf,
                         testing::ValuesIn(std::vector<TypedDayRow>{
                             {"ISO", "2025-03-10", 2025y / March / 10},
                             {"day first with dots", "10.03.2025", 2025y / March / 10},
                             {"leap day of a leap year", "29.02.2024", 2024y / February / 29},
                             {"leap day of a leap year in ISO", "2024-02-29",
                              2024y / February / 29},
                             {"last day of the year", "31.12.2025", 2025y / December / 31},
                             {"leap day of a common year", "29.02.2025", std::nullopt},
                             {"leap day of a common year in ISO", "2025-02-29", std::nullopt},
                             {"31 February", "31.02.2025", std::nullopt},
                             {"31 April in ISO", "2025-04-31", std::nullopt},
                             {"month 13", "01.13.2025", std::nullopt},
                             {"day 0", "00.03.2025", std::nullopt},
                             {"month first with dots", "03.31.2025", std::nullopt},
                             {"trailing junk", "2025-03-10x", std::nullopt},
                             {"trailing blank", "10.03.2025 ", std::nullopt},
                             {"leading blank", " 10.03.2025", std::nullopt},
                             {"a time after the day", "2025-03-10T00:00", std::nullopt},
                             {"without leading zeros", "1.3.2025", std::nullopt},
                             {"ISO without leading zeros", "2025-3-1", std::nullopt},
                             {"two-digit year", "10.03.25", std::nullopt},
                             {"mixed separators", "10.03-2025", std::nullopt},
                             {"slashes", "10/03/2025", std::nullopt},
                             {"sign in a field", "2025-+3-10", std::nullopt},
                             {"words", "yesterday!", std::nullopt},
                             {"empty", "", std::nullopt},
                         }),
                         test::RowName{});

// The result is an exclusive bound: comparing with "less than" keeps the entire last day, up to
// its final fraction of a second.
TEST(EndAfterLastDay, IsTheMidnightThatBeginsTheNextDay) {
    EXPECT_EQ(EndAfterLastDay(local_days{2025y / March / 31}), local_days{2025y / April / 1});
    EXPECT_EQ(EndAfterLastDay(local_days{2024y / February / 28}),
              local_days{2024y / February / 29});
    EXPECT_EQ(EndAfterLastDay(local_days{2025y / December / 31}), local_days{2026y / January / 1});
}

} // namespace
} // namespace skz
