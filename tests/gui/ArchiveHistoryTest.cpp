// The archive window's reads in the station history, against skz-station-sim on a
// pseudo-terminal: each record stored once (also when skzctl reads the same station), and a
// history that refuses to be written reported once while the read goes on.

#include "HistoryBackends.h"
#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "Windows.h"
#include "gui/archive/TArchRead.h"
#include "proto/archive/ArchiveLineParser.h"
#include "store/HistoryDb.h"
#include "store/HistoryQueries.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;

// Runs a full archive read through the real window and then looks at three results together: the
// memo, "TextRes.txt" and the database. UseHistory must come after the session exists and before
// the read, since it writes the "Preset.ini" that points the window at the database. The handle it
// returns stays open in the test, which uses it to inspect the stored records or to make the
// database refuse them.
const QString kStation = QStringLiteral("0501234567");

// One entry per memo line. An empty memo still gives a list of one empty string, so a size of 1
// does not prove that a line was written.
QStringList Memo(QWidget& window) {
    return Find<QPlainTextEdit>(window, "HistoryInf").toPlainText().split('\n');
}

// Reads the whole archive in the window and returns the memo.
QStringList WindowRead(SimSession& session) {
    QStringList memo;
    // Set up before the press: the memo is returned as soon as Press is back, so the callback has
    // to run, and close the window, inside that call.
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        EXPECT_TRUE(QTest::qWaitFor([] { return StatReadArch == ARCH_IDLE; }, 60000));
        memo = Memo(archive);
        archive.reject();
    });
    session.Press("ArchStart");
    return memo;
}

// The history at `address`, named in the session's "Preset.ini", created now.
std::unique_ptr<store::HistoryDb> UseHistory(SimSession& session, const QString& address) {
    // COM1 leads to the simulator's pseudo-terminal. The window and a skzctl started in the same
    // directory both go by this file.
    session.work.Write(QStringLiteral("Preset.ini"),
                       "[PORTS]\r\nCOM1=" + session.sim.Link() +
                           "\r\n[HISTORY]\r\nDatabase=" + address.toStdString() + "\r\n");
    store::HistoryDb::Opened opened =
        store::HistoryDb::Open(store::ParseHistoryLocation(address).location);
    // Only an EXPECT, as a fatal assertion cannot be used in a function that returns a value; a
    // failed open gives a null pointer, which the callers stop on.
    EXPECT_TRUE(opened.db) << opened.error.toStdString();
    return std::move(opened.db);
}

class ArchiveHistory : public ::testing::TestWithParam<Backend> {};

TEST_P(ArchiveHistory, AWindowReadAndSkzctlArchiveOfTheSameStationKeepEachRecordOnce) {
    constexpr int kRecords = 12;
    DialogsScript dialogs;
    SimSession session(QuickDial({"--records", QString::number(kRecords)}));
    const FreshHistory history(GetParam());
    const auto db = UseHistory(session, history.address);
    ASSERT_TRUE(db);

    const QStringList memo = WindowRead(session);
    ASSERT_GE(memo.size(), 2);
    EXPECT_EQ(memo[memo.size() - 2], "Finish.");
    EXPECT_EQ(memo.last(), "История: новых записей 12, уже известных 0.");

    QProcess skzctl;
    skzctl.setWorkingDirectory(session.work.Path({}));
    // Writes to "cli.txt", so "TextRes.txt" still holds the window's read when it is compared
    // below.
    skzctl.start(QStringLiteral(SKZCTL),
                 {"--port", "COM1", "--phone", kStation, "archive", "--out", "cli.txt"});
    ASSERT_TRUE(skzctl.waitForFinished(120000));
    const QString err = QString::fromUtf8(skzctl.readAllStandardError());
    EXPECT_EQ(skzctl.exitCode(), 0) << err.toStdString();
    // The same 12 records come again and are all recognised: 0 new here against 12 new in the
    // window.
    EXPECT_TRUE(err.contains("History: 0 new records, 12 already known")) << err.toStdString();

    const std::string file = session.work.Read(QStringLiteral("TextRes.txt"));
    const auto stored = store::ReadStationRecords(*db, kStation);
    ASSERT_EQ(stored.records.size(), static_cast<std::size_t>(kRecords));
    const ArchiveText read = ParseArchiveText(file);
    for (std::size_t i = 0; i < stored.records.size(); ++i) {
        EXPECT_EQ(stored.records[i].record, read.records[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveHistory,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

TEST(ArchiveHistoryFailure, AHistoryThatRefusesWritesIsReportedOnceAndTheFileIsComplete) {
    DialogsScript dialogs;
    SimSession session(QuickDial({"--records", "8"}));
    const FreshHistory history(Backend::SQLite);
    const auto db = UseHistory(session, history.address);
    ASSERT_TRUE(db);
    QSqlQuery refuse(db->Sql());
    // The trigger belongs to the database and not to this connection, so it also stops the inserts
    // made through the window's own. ABORT fails the insert with the given text, which must reach
    // the memo.
    ASSERT_TRUE(refuse.exec("CREATE TRIGGER refuse BEFORE INSERT ON records"
                            " BEGIN SELECT RAISE(ABORT, 'no room on the disk'); END"));

    const QStringList memo = WindowRead(session);
    // The heading, 8 records, "Finish." and one history line make 11, which puts "Finish." at
    // index 9 and the failure at index 10. A failure reported per record would make the memo
    // longer.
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

} // namespace
} // namespace skz
