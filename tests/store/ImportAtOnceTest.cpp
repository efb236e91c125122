// Two skzctl processes importing the same archive file at the same moment into one history:
// each record is stored once, whichever process stored it.

#include "HistoryBackends.h"
#include "store/HistoryDb.h"
#include "store/HistoryQueries.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace skz::store {
namespace {

using test::Backend;

class ImportAtOnceTest : public ::testing::TestWithParam<Backend> {
protected:
    test::FreshHistory fresh_{GetParam()};
};

TEST_P(ImportAtOnceTest, TwoProcessesStoreEachRecordOnce) {
    constexpr int kRecords = 3000;
    std::vector<ArchiveLine> lines;
    for (int i = 0; i < kRecords; ++i) {
        lines.push_back(
            test::SampleLine(1 + i / 144 % 28, 1 + i / (144 * 28), i / 6 % 24, i % 6 * 10, 0, i));
    }
    const QString file = fresh_.folder.filePath(QStringLiteral("TextRes.txt"));
    {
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
    first.start(QStringLiteral(SKZCTL), arguments);
    second.start(QStringLiteral(SKZCTL), arguments);
    for (QProcess* process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }

    HistoryDb::Opened opened = HistoryDb::Open(ParseHistoryLocation(fresh_.address).location);
    ASSERT_TRUE(opened.db) << opened.error.toStdString();
    const StationRecords stored = ReadStationRecords(*opened.db, QStringLiteral("0501234567"));
    ASSERT_EQ(stored.records.size(), static_cast<std::size_t>(kRecords));
    for (std::size_t i = 0; i < stored.records.size(); ++i) {
        ASSERT_EQ(stored.records[i].record, lines[i]) << i;
    }
    const auto list = ListStations(*opened.db);
    ASSERT_EQ(list.stations.size(), 1u);
    EXPECT_EQ(list.stations[0].records, kRecords);
}

INSTANTIATE_TEST_SUITE_P(Databases, ImportAtOnceTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         test::BackendName);

} // namespace
} // namespace skz::store
