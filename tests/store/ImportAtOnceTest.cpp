// skzctl import: two processes importing the same archive file at the same moment into one
// history store each record once, whichever process stored it; the years are assigned
// against the file's modification day unless --read-date says otherwise.

#include "DatabaseBackends.h"
#include "SkzctlProcess.h"
#include "StoreErrorPrint.h"
#include "store/Database.h"
#include "store/DatabaseQueries.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace skz::store {
namespace {

using test::Backend;

class ImportAtOnceTest : public ::testing::TestWithParam<Backend> {
protected:
    test::FreshDatabase fresh_{GetParam()};
};

TEST_P(ImportAtOnceTest, TwoProcessesStoreEachRecordOnce) {
    constexpr int kRecords = 3000;
    std::vector<ArchiveLine> lines;
    // One record every ten minutes: 144 a day, with 28 days to a month so that every date is
    // valid. Index 150 gives 2 January 01:00 and the last, 2999, gives 21 January 19:50. The times
    // rise with the index, which the comparison by position below relies on.
    for (int i = 0; i < kRecords; ++i) {
        lines.push_back(
            test::SampleLine(1 + i / 144 % 28, 1 + i / (144 * 28), i / 6 % 24, i % 6 * 10, 0, i));
    }
    const QString file = fresh_.folder.filePath(QStringLiteral("TextRes.txt"));
    {
        // The block closes the file, and so writes out what is buffered, before the two processes
        // open it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const std::string text = test::SampleFile(lines);
        out.write(text.data(), static_cast<qint64>(text.size()));
    }
    QProcess first;
    QProcess second;
    const QStringList arguments = {QStringLiteral("import"),      file,
                                   QStringLiteral("--phone"),     QStringLiteral("0501234567"),
                                   QStringLiteral("--read-date"), QStringLiteral("2026-12-17"),
                                   QStringLiteral("--db"),        fresh_.address};
    const test::SkzctlSetting setting{fresh_.folder.path(), {}};
    test::StartSkzctl(first, setting, arguments);
    // Both are started before either is waited for; waiting on the first here would run the
    // imports one after the other.
    test::StartSkzctl(second, setting, arguments);
    for (QProcess* process : {&first, &second}) {
        const test::SkzctlOutcome outcome = test::FinishSkzctl(*process, setting);
        // Neither process may fail because the other holds the database or got its records in
        // first.
        EXPECT_EQ(outcome.status, 0) << outcome.err;
    }

    Database::Opened opened = Database::Open(ParseDatabaseLocation(fresh_.address).location);
    ASSERT_TRUE(opened.db) << opened.error;
    const StationRecords stored = ReadStationRecords(*opened.db, QStringLiteral("0501234567"));
    ASSERT_EQ(stored.records.size(), static_cast<std::size_t>(kRecords));
    for (std::size_t i = 0; i < stored.records.size(); ++i) {
        ASSERT_EQ(stored.records[i].record, lines[i]) << i;
    }
    // Both imports name the same phone, and still only one station with 3000 records may result.
    const auto list = ListStations(*opened.db);
    ASSERT_EQ(list.stations.size(), 1u);
    EXPECT_EQ(list.stations[0].records, kRecords);
}

// Imports one file for two stations, so that neither import finds the other's records already
// stored, and looks at the years each one gets.
TEST(ImportReadDay, TheFilesModificationDayUnlessToldOtherwise) {
    // 30 and 31 December, then 1 January: modified on 2 January 2026, the file holds the
    // turn of 2025 to 2026.
    test::FreshDatabase fresh(Backend::SQLite);
    const QString file = fresh.folder.filePath(QStringLiteral("TextRes.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const std::string text = test::SampleFile({test::SampleLine(30, 12, 10, 0, 0),
                                                   test::SampleLine(31, 12, 10, 0, 0),
                                                   test::SampleLine(1, 1, 10, 0, 0)});
        out.write(text.data(), static_cast<qint64>(text.size()));
        // Written out first: a write at the close would make the file's time now.
        ASSERT_TRUE(out.flush());
        // Qt sets the time only on an open file, so this has to come before the block closes it.
        ASSERT_TRUE(out.setFileTime(QDateTime(QDate(2026, 1, 2), QTime(12, 0)),
                                    QFileDevice::FileModificationTime));
    }
    // Station 1 takes its years from the modification day, 2 January 2026. Station 2 is given 5
    // January 2030, which must win although the file is the same.
    for (const auto& [phone, extra] : std::vector<std::pair<QString, QStringList>>{
             {"1", {}}, {"2", {"--read-date", "2030-01-05"}}}) {
        SCOPED_TRACE(phone.toStdString());
        const test::SkzctlOutcome imported = test::RunSkzctl(
            fresh.folder.path(),
            QStringList{"import", file, "--phone", phone, "--db", fresh.address} + extra);
        EXPECT_EQ(imported.status, 0) << imported.err;
    }
    Database::Opened opened = Database::Open(ParseDatabaseLocation(fresh.address).location);
    ASSERT_TRUE(opened.db);
    using namespace std::chrono;
    const auto first = ReadStationRecords(*opened.db, QStringLiteral("1")).records;
    ASSERT_EQ(first.size(), 3u);
    // The file crosses the turn of the year, so 30 December belongs to 2025 and 1 January to 2026.
    EXPECT_EQ(first.front().time, local_days{2025y / December / 30} + hours{10});
    EXPECT_EQ(first.back().time, local_days{2026y / January / 1} + hours{10});
    const auto second = ReadStationRecords(*opened.db, QStringLiteral("2")).records;
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second.back().time, local_days{2030y / January / 1} + hours{10});
}

// Both backends are listed outright, not filtered by what is reachable, so the PostgreSQL case is
// created even where there is no client.
INSTANTIATE_TEST_SUITE_P(Databases, ImportAtOnceTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         test::BackendName);

} // namespace
} // namespace skz::store
