#include "report/ReportText.h"

#include <gtest/gtest.h>

namespace skz::report {
namespace {

TEST(ReportTextTest, FiguresAsAnInspectorReadsThem) {
    struct Row {
        QString text;
        const char* expected;
    };
    const Row rows[] = {
        {DurationText(0), "0:00:00"},
        {DurationText(26 * 3600 + 5 * 60), "1 сут 02:05:00"},
        {DurationText(10 * 86400 + 3723), "10 сут 01:02:03"},
        {HoursText(3 * 86400), "72:00:00"},
        {HoursText(59), "0:00:59"},
        {HundredthsText(120), "1,20"},
        {HundredthsText(5), "0,05"},
        {HundredthsText(-5), "−0,05"},
        {DecimalText(62.5, 2), "62,50"},
        {PercentText(std::nullopt), "—"},
        {ArchivePeriodText(600), "10 мин"},
        {ArchivePeriodText(15), "15 с"},
        {ArchivePeriodText(3600), "1 ч"},
        {DateText(analysis::TimeOf(
             std::chrono::local_days{std::chrono::year{2025} / std::chrono::March / 9})),
         "09.03.2025"},
        {DateTimeText(-1), "31.12.1969 23:59"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(row.text.toStdString(), row.expected);
    }
}

} // namespace
} // namespace skz::report
