// The day an archive file was read, as each program that opens one takes it: a file kept
// from a past year gets the same years in the viewer, in "skzctl report" and in
// "skzctl import", by its modification day or by the day the user states.

#include "ArchiveSample.h"
#include "RowName.h"
#include "SkzctlProcess.h"
#include "graphic/ArchiveFile.h"
#include "proto/archive/ArchiveYears.h"
#include "proto/text/CalendarDay.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace skz::graphic {
namespace {

using namespace std::chrono;

struct ReadDayRow {
    const char* name;
    const char* stated; // --read-date, none when empty
    local_seconds first;
    local_seconds last;
};

class FileReadDay : public testing::TestWithParam<ReadDayRow> {};

TEST_P(FileReadDay, GivesTheSameYearsInTheViewerTheReportAndTheImport) {
    const ReadDayRow& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Three weeks of hourly records, 20 December to 9 January, without their years; the file
    // was written on 10 January 2024 and kept since.
    test::SampleArchive sample;
    sample.start = local_days{2023y / December / 20};
    sample.count = 21 * 24;
    const QString path = folder.filePath(QStringLiteral("TextRes.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string text = test::SampleArchiveText(sample);
        ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())),
                  static_cast<qint64>(text.size()));
        // Written out first: a write at the close would make the file's time now.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 1, 10), QTime(9, 30)),
                                     QFileDevice::FileModificationTime));
    }
    const std::string first = IsoDateTime(row.first);
    const std::string last = IsoDateTime(row.last);
    const QStringList stated = *row.stated == '\0'
                                   ? QStringList()
                                   : QStringList{"--read-date", QString::fromUtf8(row.stated)};

    const std::optional<year_month_day> statedDay = TypedDay(row.stated);
    const LoadedArchive shown = LoadArchiveFile(path, statedDay);
    ASSERT_EQ(shown.series.times.size(), static_cast<std::size_t>(sample.count));
    EXPECT_EQ(IsoDateTime(shown.series.times.front()), first);
    EXPECT_EQ(IsoDateTime(shown.series.times.back()), last);

    const skz::test::SkzctlOutcome report = skz::test::RunSkzctl(
        folder.path(),
        QStringList{"report", "--file", path, "--csv-dir", folder.filePath("report")} + stated);
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out.rfind("period " + first + " .. ", 0), 0u) << report.out;

    const QString db = folder.filePath(QStringLiteral("history.sqlite"));
    const skz::test::SkzctlOutcome imported = skz::test::RunSkzctl(
        folder.path(), QStringList{"import", path, "--phone", "1", "--db", db} + stated);
    ASSERT_EQ(imported.status, 0) << imported.err;
    const skz::test::SkzctlOutcome listed = skz::test::RunSkzctl(
        folder.path(), {"history", "--phone", "1", "--db", db, "--format", "csv"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find(first + "," + last), std::string::npos) << listed.out;
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReadDay,
    testing::ValuesIn(std::vector<ReadDayRow>{
        {"by its modification day", "", local_days{2023y / December / 20},
         local_days{2024y / January / 9} + hours{23}},
        {"by a day stated day first", "10.01.2025", local_days{2024y / December / 20},
         local_days{2025y / January / 9} + hours{23}},
        {"by a day stated in ISO", "2026-01-10", local_days{2025y / December / 20},
         local_days{2026y / January / 9} + hours{23}},
    }),
    skz::test::RowName{});

} // namespace
} // namespace skz::graphic
