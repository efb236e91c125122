/*
 * Checks the exact texts a report shows for durations, hundredths, decimals, a missing percentage,
 * archive periods and dates. Each table row pairs a call with the string expected from it, and one
 * parameterised test compares the two, so a new case needs only a new row.
 */
#include "report/ReportText.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <vector>

namespace skz::report {
namespace {

struct FigureRow {
    const char* name;
    // A lambda without captures converts to this plain function pointer, so the text is made while
    // the test runs, not while the table is built.
    QString (*text)();
    const char* expected;
};

class Figure : public testing::TestWithParam<FigureRow> {};

TEST_P(Figure, AsAnInspectorReadsIt) {
    EXPECT_EQ(GetParam().text().toStdString(), GetParam().expected);
}

// DurationText splits off days: 26 h 5 min is 93900 s, one day of 86400 plus 7500, hence 02:05:00.
// HoursText does not, so three days stay 72 hours.
INSTANTIATE_TEST_SUITE_P(
    ReportText, Figure,
    testing::ValuesIn(std::vector<FigureRow>{
        {"no duration", [] { return DurationText(0); }, "0:00:00"},
        {"a day and more", [] { return DurationText(26 * 3600 + 5 * 60); }, "1 сут 02:05:00"},
        {"ten days", [] { return DurationText(10 * 86400 + 3723); }, "10 сут 01:02:03"},
        {"hours beyond a day", [] { return HoursText(3 * 86400); }, "72:00:00"},
        {"seconds as hours", [] { return HoursText(59); }, "0:00:59"},
        {"hundredths", [] { return HundredthsText(120); }, "1,20"},
        {"hundredths below one", [] { return HundredthsText(5); }, "0,05"},
        {"negative hundredths", [] { return HundredthsText(-5); }, "−0,05"},
        {"decimal", [] { return DecimalText(62.5, 2); }, "62,50"},
        {"no percentage", [] { return PercentText(std::nullopt); }, "—"},
        {"period in minutes", [] { return ArchivePeriodText(600); }, "10 мин"},
        {"period in seconds", [] { return ArchivePeriodText(15); }, "15 с"},
        {"period in hours", [] { return ArchivePeriodText(3600); }, "1 ч"},
        {"date",
         [] {
             return DateText(analysis::TimeOf(
                 std::chrono::local_days{std::chrono::year{2025} / std::chrono::March / 9}));
         },
         "09.03.2025"},
        {"date and time before 1970", [] { return DateTimeText(-1); }, "31.12.1969 23:59"},
    }),
    test::RowName{});

} // namespace
} // namespace skz::report
