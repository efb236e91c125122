/*
 * Checks how an archive text file is loaded for the graph and what the user is told about it. Each
 * test writes a file into a temporary folder, loads it with a fixed reading day, and compares both
 * the state and the exact Russian status text. The last test covers how figures and times are
 * formatted. The texts depend on Qt's default locale, which the fixture sets before each test.
 */
#include "graphic/ArchiveFile.h"

#include "ArchiveSample.h"
#include "RowName.h"
#include "graphic/ViewTexts.h"
#include "report/ArchiveFileBytes.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace skz::graphic {
namespace {

using namespace std::chrono;

// Fixed, because the years of the records are counted back from the reading day; with the real
// date the expected years would change.
constexpr year_month_day kToday{year{2026} / January / 10};

class ArchiveFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
};

// Three weeks of hourly records across the new year.
test::SampleArchive ThreeWeeks() {
    // 21 days of 24 hours make 504 records, from 20 December 2025 to the last hour of 9 January
    // 2026, just before kToday.
    test::SampleArchive sample;
    sample.start = local_days{year{2025} / December / 20};
    sample.count = 21 * 24;
    return sample;
}

TEST_F(ArchiveFileTest, ARealFileWithDamagedLines) {
    std::string text = test::SampleArchiveText(ThreeWeeks());
    text.insert(0, "Finish.\r\n");
    // The cut-off date line is the second damaged line after "Finish."; the blank line behind it
    // isn't counted, so skipped is 2.
    text += "Дата-10.01-\r\n\r\n";
    ASSERT_TRUE(test::WriteFile(Path("TextRes.txt"), text));

    const LoadedArchive loaded = LoadArchiveFile(Path("TextRes.txt"), kToday);
    EXPECT_EQ(loaded.state, FileState::Read);
    EXPECT_EQ(loaded.series.records.size(), 504u);
    EXPECT_EQ(loaded.series.skipped, 2u);
    EXPECT_EQ(loaded.series.x.size(), 504u);
    EXPECT_EQ(loaded.series.Values(Quantity::Battery).size(), 504u);
    // The file holds no year, so December must be placed before January, in 2025 and not 2026.
    EXPECT_EQ(loaded.series.times.front(), local_days{year{2025} / December / 20});
    EXPECT_EQ(StatusText(loaded, "TextRes.txt"),
              "Записей: 504. Пропущено нераспознанных строк: 2. Год в архиве не записан: "
              "присвоен по порядку записей, считая назад от дня чтения файла (10.01.2026), — "
              "2025–2026 гг.");
}

// make is a plain function pointer, so the lambdas in the table can't capture anything and get the
// path as their argument.
struct NoRecordsCase {
    const char* name;
    const char* file;
    // Puts what the case reads at the path; false if it could not.
    bool (*make)(const QString& path);
    FileState state;
    const char* status;
};

class NoRecords : public ArchiveFileTest, public testing::WithParamInterface<NoRecordsCase> {};

TEST_P(NoRecords, AnEmptyGraphSaysWhy) {
    const auto& [name, fileName, make, state, status] = GetParam();
    const QString file = QString::fromUtf8(fileName);
    ASSERT_TRUE(make(Path(file)));
    const LoadedArchive loaded = LoadArchiveFile(Path(file), kToday);
    EXPECT_EQ(loaded.state, state);
    EXPECT_TRUE(loaded.series.Empty());
    EXPECT_EQ(StatusText(loaded, file), QString::fromUtf8(status));
}

INSTANTIATE_TEST_SUITE_P(
    ArchiveFileTest, NoRecords,
    testing::ValuesIn(std::vector<NoRecordsCase>{
        {"missing", "missing.txt", [](const QString&) { return true; }, FileState::Missing,
         "Файл «missing.txt» не найден — график пуст."},
        {"empty", "empty.txt", [](const QString& path) { return test::WriteFile(path, ""); },
         FileState::Read, "В файле «empty.txt» нет записей архива — график пуст."},
        {"no archive line", "junk.txt",
         [](const QString& path) { return test::WriteFile(path, "мусор\r\nFinish.\r\n"); },
         FileState::Read,
         "В файле «junk.txt» нет записей архива — график пуст. Пропущено нераспознанных строк: "
         "2."},
        {"a folder", "folder.txt", [](const QString& path) { return QDir().mkdir(path); },
         FileState::Unreadable, "Файл «folder.txt» не удалось прочитать — график пуст."},
        {"too large for an archive", "huge.txt",
         [](const QString& path) {
             QFile huge(path);
             // Setting the length avoids writing the content. One byte over the limit is the
             // smallest size to be refused.
             return huge.open(QIODevice::WriteOnly) &&
                    huge.resize(report::LARGEST_ARCHIVE_FILE + 1);
         },
         FileState::TooLarge,
         "Файл «huge.txt» больше 256 МБ: это не архив измерений — график пуст."},
    }),
    skz::test::RowName{});

TEST_F(ArchiveFileTest, FiguresAndTimesFollowTheRegionalSettings) {
    // Values are whole hundredths: 4800 gives 48,00. The largest 32-bit figure shows that no digit
    // is lost and no thousands separator is put in.
    EXPECT_EQ(MeasuredText(4800), "48,00");
    EXPECT_EQ(MeasuredText(-120), "-1,20");
    EXPECT_EQ(MeasuredText(4'294'967'295), "42949672,95");
    const local_seconds time = local_days{year{2026} / January / 2} + hours{7} + minutes{5};
    EXPECT_EQ(DateTimeText(time), "02.01.2026 07:05:00");
    EXPECT_EQ(SpanCaption(PlotX(time), PlotX(time + hours{25})),
              "с 02.01.2026 07:05:00 по 03.01.2026 08:05:00");

    // The same time now gives another text, so the locale must be looked up on each call and not
    // kept from the first.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(MeasuredText(4800), "48.00");
    EXPECT_EQ(DateTimeText(time), "1/2/26 7:05:00 AM");
}

} // namespace
} // namespace skz::graphic
