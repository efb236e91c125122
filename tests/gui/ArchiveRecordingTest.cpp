// The archive window's reads in the station history, against skz-station-sim on a
// pseudo-terminal: each record stored once (also when skzctl reads the same station), and a
// history that refuses to be written, or a server that stops answering, reported once while
// the read goes on whole.

#include "ArchiveMemo.h"
#include "DatabaseBackends.h"
#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "StoreErrorPrint.h"
#include "Windows.h"
#include "gui/archive/TArchRead.h"
#include "proto/archive/ArchiveLineParser.h"
#include "store/Database.h"
#include "store/DatabaseQueries.h"

#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace skz {
namespace {

using namespace test;

const QString kStation = QStringLiteral("0501234567");

// Reads the whole archive in the window and returns the memo.
QStringList WindowRead(SimSession& session) {
    QStringList memo;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        EXPECT_TRUE(
            QTest::qWaitFor([&archive] { return archive.ReadState() == ARCH_IDLE; }, 60000));
        memo = ArchiveMemo(archive);
        archive.reject();
    });
    session.Press("ArchStart");
    return memo;
}

// The history at `address`, named in the session's "Preset.ini", created now.
std::unique_ptr<store::Database> UseDatabase(SimSession& session, const QString& address) {
    session.work.Write(QStringLiteral("Preset.ini"),
                       "[PORTS]\r\nCOM1=" + session.sim.Link() +
                           "\r\n[HISTORY]\r\nDatabase=" + address.toStdString() + "\r\n");
    store::Database::Opened opened =
        store::Database::Open(store::ParseDatabaseLocation(address).location);
    EXPECT_TRUE(opened.db) << opened.error;
    return std::move(opened.db);
}

class ArchiveRecording : public ::testing::TestWithParam<Backend> {};

TEST_P(ArchiveRecording, AWindowReadAndSkzctlArchiveOfTheSameStationKeepEachRecordOnce) {
    constexpr int kRecords = 12;
    DialogsScript dialogs;
    SimSession session(QuickDial({"--records", QString::number(kRecords)}));
    const FreshDatabase history(GetParam());
    const auto db = UseDatabase(session, history.address);
    ASSERT_TRUE(db);

    const QStringList memo = WindowRead(session);
    ASSERT_GE(memo.size(), 2);
    EXPECT_EQ(memo[memo.size() - 2], "Finish.");
    EXPECT_EQ(memo.last(), "История: новых записей 12, уже известных 0.");

    QProcess skzctl;
    skzctl.setWorkingDirectory(session.work.Path({}));
    skzctl.start(QStringLiteral(SKZCTL),
                 {"--port", "COM1", "--phone", kStation, "archive", "--out", "cli.txt"});
    ASSERT_TRUE(skzctl.waitForFinished(120000));
    const QString err = QString::fromUtf8(skzctl.readAllStandardError());
    EXPECT_EQ(skzctl.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("History: 0 new records, 12 already known")) << err.toStdString();

    const std::string file = session.work.Read(QStringLiteral("TextRes.txt"));
    const auto stored = store::ReadStationRecords(*db, kStation);
    ASSERT_EQ(stored.records.size(), static_cast<std::size_t>(kRecords));
    const ArchiveText read = ParseArchiveText(file);
    for (std::size_t i = 0; i < stored.records.size(); ++i) {
        EXPECT_EQ(stored.records[i].record, read.records[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveRecording,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

TEST(ArchiveRecordingFailure, AHistoryThatRefusesWritesIsReportedOnceAndTheFileIsComplete) {
    DialogsScript dialogs;
    SimSession session(QuickDial({"--records", "8"}));
    const FreshDatabase history(Backend::SQLite);
    const auto db = UseDatabase(session, history.address);
    ASSERT_TRUE(db);
    QSqlQuery refuse(db->Sql());
    ASSERT_TRUE(refuse.exec("CREATE TRIGGER refuse BEFORE INSERT ON records"
                            " BEGIN SELECT RAISE(ABORT, 'no room on the disk'); END"));

    const QStringList memo = WindowRead(session);
    ASSERT_EQ(memo.size(), 1 + 8 + 2) << memo.join('\n').toStdString();
    EXPECT_EQ(memo[9], "Finish.");
    EXPECT_TRUE(memo[10].startsWith("История не сохранена: ")) << memo[10].toStdString();
    EXPECT_TRUE(memo[10].contains("no room on the disk"));
    EXPECT_EQ(ParseArchiveText(session.work.Read(QStringLiteral("TextRes.txt"))).records.size(),
              8u);
    EXPECT_TRUE(dialogs->shown.size() == 1u && dialogs->shown[0].text == "Записать ?")
        << "no box beside the period question";
    EXPECT_TRUE(store::ReadStationRecords(*db, kStation).records.empty());
}

// A history that cannot be opened (its schema newer than this program's) is reported with its
// reason in the window's words, and the read goes on whole.
TEST(ArchiveRecordingFailure, AHistoryThatCannotBeOpenedIsReportedWithItsReason) {
    DialogsScript dialogs;
    SimSession session(QuickDial({"--records", "3"}));
    const FreshDatabase history(Backend::SQLite);
    {
        const auto db = UseDatabase(session, history.address);
        ASSERT_TRUE(db);
        QSqlQuery newer(db->Sql());
        ASSERT_TRUE(newer.exec("UPDATE schema_version SET version = 9"));
    }

    const QStringList memo = WindowRead(session);
    EXPECT_EQ(memo.last(), QStringLiteral("История не сохранена: у базы истории «%1» версия схемы "
                                          "9, новее версии %2, известной этой программе; нужна "
                                          "более новая программа")
                               .arg(history.address)
                               .arg(store::HISTORY_SCHEMA_VERSION))
        << memo.join('\n').toStdString();
    EXPECT_EQ(ParseArchiveText(session.work.Read(QStringLiteral("TextRes.txt"))).records.size(),
              3u);
}

// The period the window shows is stored with the read only when it came from the station:
// one it could not read (the station answers every request with an exception) shows 3600,
// which says nothing of the records.
struct PeriodCase {
    const char* name;
    QStringList switches;
    std::optional<int> stored;
};

void PrintTo(const PeriodCase& periodCase, std::ostream* out) {
    *out << periodCase.name;
}

class ArchiveRecordingPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(ArchiveRecordingPeriod, IsStoredOnlyWhenReadFromTheStation) {
    DialogsScript dialogs;
    SimSession session(QuickDial(QStringList{"--records", "3"} + GetParam().switches));
    const FreshDatabase history(Backend::SQLite);
    const auto db = UseDatabase(session, history.address);
    ASSERT_TRUE(db);
    const QStringList memo = WindowRead(session);
    EXPECT_EQ(memo.last(), "История: новых записей 3, уже известных 0.")
        << memo.join('\n').toStdString();
    QSqlQuery query(db->Sql());
    ASSERT_TRUE(query.exec("SELECT archive_period FROM reads") && query.next());
    const QVariant stored = query.value(0);
    EXPECT_EQ(stored.isNull() ? std::nullopt : std::optional(stored.toInt()), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ArchiveRecordingPeriod,
    ::testing::Values(PeriodCase{"ReadFromTheStation", {"--set", "41=600"}, 600},
                      PeriodCase{"NotRead", {"--exception", "4"}, std::nullopt}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

TEST(ArchiveRecordingFailure, AServerThatStopsAnsweringMidReadNeitherStallsNorShortensTheRead) {
    constexpr int kRecords = 30;
    DialogsScript dialogs;
    SimSession session(
        QuickDial({"--records", QString::number(kRecords), "--record-gap-ms", "150"}));
    const FreshDatabase history(Backend::PostgreSQL);
    ASSERT_TRUE(UseDatabase(session, history.address));
    // The server stops once the first records are in the file: the writer's next commit
    // waits on it for good, its socket open.
    bool stopped = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::string file = session.work.Read(QStringLiteral("TextRes.txt"));
        if (!stopped && std::count(file.begin(), file.end(), '\n') >= 8) {
            stopped = SignalPostgres(SIGSTOP);
        }
    });
    watch.start(20);
    const QStringList memo = WindowRead(session);
    watch.stop();
    SignalPostgres(SIGCONT);
    ASSERT_TRUE(stopped);

    ASSERT_EQ(memo.size(), 1 + kRecords + 2) << memo.join('\n').toStdString();
    EXPECT_EQ(memo[1 + kRecords], "Finish.");
    EXPECT_EQ(memo.last(), "История не сохранена: база истории не ответила за 10 с");
    EXPECT_EQ(ParseArchiveText(session.work.Read(QStringLiteral("TextRes.txt"))).records.size(),
              static_cast<std::size_t>(kRecords));
}

} // namespace
} // namespace skz
