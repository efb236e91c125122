// The archive window against skz-station-sim on a pseudo-terminal, opened through the main
// window's connection cycle ("История").

#include "ArchiveMemo.h"
#include "RowName.h"
#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "Windows.h"
#include "gui/archive/TArchRead.h"
#include "gui/connection/WindowSession.h"
#include "gui/modbus/TMbusRequestWin.h"
#include "link/serial/DataRead.h"
#include "proto/archive/ConvDataArch.h"
#include "station-sim/Archive.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

// Drives the archive window through whole calls to the simulator. Each test starts a session,
// hands WhenShown the steps to take in the window, and only then presses "ArchStart", which
// returns once the window has closed. The outcome is then checked from several sides: the memo
// copied out in the callback, "TextRes.txt" in the working folder, the bytes the simulator
// received and the boxes the scripted dialogs recorded. Expected records come from
// SimulatorRecords, which puts the simulator's own archive through ConvDataArch, so file and memo
// are compared in full.
const QString kHeading = QStringLiteral("Дата  |   Напр. В | Ток, А | Напр. Э-С, В | сост.");

// The same records in both forms: `file` is compared as one string, `memo` as a slice of the
// window's lines.
struct Decoded {
    std::string file; // every line with its CR LF
    QStringList memo;
};

// The first `count` records of the simulator's archive (seed 1, period 3600 s) as the
// window writes and shows them.
Decoded SimulatorRecords(int first, int count, int total,
                         std::chrono::sys_days firstDay = sim::DEFAULT_FIRST_DAY) {
    // `total` has to match the session's "--records" and `firstDay` its "--first-day", so that
    // this archive is the one the station streams; `first` and `count` only choose a part of it.
    const sim::Archive archive(1, total, 3600, firstDay);
    Decoded decoded;
    for (int i = first; i < first + count; ++i) {
        const auto record = archive.Record(i);
        const std::vector<std::int32_t> registers(record.begin(), record.end());
        std::string fileLine;
        std::string memoLine;
        ConvDataArch(registers, ",", fileLine, memoLine);
        // ConvDataArch gives the line without its ending, so CR LF is added for the file; the memo
        // line stays bare because ArchiveMemo splits the text at line breaks.
        decoded.file += fileLine + "\r\n";
        decoded.memo << QString::fromStdString(memoLine);
    }
    return decoded;
}

// The line after "Finish." that says what the station history took in.
bool IsRecordingLine(const QString& line) {
    // Only the beginning is compared: in a read that is cut short, the number of new records
    // depends on when the cut came.
    return line.startsWith(QStringLiteral("История: новых записей "));
}

// Waits until the memo holds `lines` lines.
void WaitForMemo(QWidget& window, int lines, int patienceMs) {
    // `lines` is a minimum, and an empty memo already counts as one line. A timeout is recorded as
    // a failure without leaving the callback, so the caller still gets to its reject() and the
    // window does not stay open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ArchiveMemo(window).size() >= lines; }, patienceMs))
        << ArchiveMemo(window).size() << " lines";
}

TEST(ArchiveWindow, AReadAtLineSpeedKeepsEveryRecordAndEndsAfterTheSilence) {
    constexpr int kRecords = 200;
    // Eight days of hourly records that end before today, whatever today is: the history
    // keeps no record dated after tomorrow.
    const QDate monthAgo = QDate::currentDate().addDays(-30);
    // 200 hourly records span 8 days and 8 hours, so from 30 days back they end about three weeks
    // ago. The same day goes to the simulator as ISO text and to SimulatorRecords, or the dates
    // would differ.
    const std::chrono::sys_days firstDay{std::chrono::year{monthAgo.year()} / monthAgo.month() /
                                         monthAgo.day()};
    DialogsScript dialogs;
    SimSession session(QuickDial(
        {"--records", QString::number(kRecords), "--first-day", monthAgo.toString(Qt::ISODate)}));
    // The window has closed by the time Press returns, so what the checks need is copied out
    // inside the callback.
    QStringList memo;
    int progress = -1;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        EXPECT_EQ(archive.windowTitle(), "Чтение архива измерений");
        EXPECT_EQ(Find<QComboBox>(archive, "HistoryPeriod").currentText(), "1 час");
        Find<QPushButton>(archive, "StartRead").click();
        // 203 lines: the heading, 200 records, "Finish." and the line about the history. Waiting
        // for the last one means the recording has been reported too.
        WaitForMemo(archive, 1 + kRecords + 2, 90000);
        memo = ArchiveMemo(archive);
        progress = Find<QProgressBar>(archive, "StatusOperation").value();
        archive.reject(); // No to the period question
    });
    session.Press("ArchStart");

    const auto expected = SimulatorRecords(0, kRecords, kRecords, firstDay);
    EXPECT_EQ(session.work.Read("TextRes.txt"), expected.file);
    EXPECT_EQ(memo, QStringList{kHeading} + expected.memo +
                        (QStringList{"Finish.", "История: новых записей 200, уже известных 0."}));
    EXPECT_EQ(progress, 100);
    // Every kind of box is recorded, so a count of one also shows that no error box came up during
    // the read.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Записать ?");
    const auto sent = session.sim.Received();
    EXPECT_EQ(Occurrences(sent, "history\r\n"), 1u);
    // The start of a Modbus ASCII frame that writes one register: address 0A, function 06, then
    // the high byte of the register number.
    EXPECT_EQ(sent.find(":0A0600"), std::string::npos) << "No writes no period";
    EXPECT_EQ(WindowSession().Port(), nullptr);
}

const QString kStillStreaming = QStringLiteral("Станция ещё передаёт архив: ждём 2 с тишины.");
const QString kGivenUp = QStringLiteral("Ожидание прервано, команда не отправлена.");

// Escape in the request window over `window` as soon as one is up.
void EscapeTheNextWait() {
    // This only arms a poll and returns at once; the key is sent later, from the event loop. It
    // must therefore be called before whatever blocks on the request window.
    WhenShown<TMbusRequestWin>(
        [](TMbusRequestWin& wait) { QTest::keyClick(&wait, Qt::Key_Escape); });
}

// Three steps in one window, each relying on the one before: a read cut short, a second read that
// must first let the old stream run out, and a clear that is given up during the same wait.
TEST(ArchiveWindow, AfterAnEarlyEndTheRestOfTheStreamIsDroppedBeforeTheNextCommand) {
    constexpr int kRecords = 300;
    DialogsScript dialogs;
    // The whole archive is on the line at once: the first read ends with most of it unread.
    SimSession session(
        QuickDial({"--records", QString::number(kRecords), "--record-gap-ms", "0", "--baud", "0"}));
    QStringList firstMemo;
    QStringList secondMemo;
    std::string secondFile;
    QStringList clearMemo;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        auto& start = Find<QPushButton>(archive, "StartRead");
        start.click();
        // The heading and five records prove the read is under way before the clicks that must be
        // ignored.
        WaitForMemo(archive, 1 + 5, 30000);
        // During the read: "Прочитать" and "Очистить" do nothing.
        start.click();
        Find<QPushButton>(archive, "ClrArchiv").click();
        // Armed after the two ignored clicks, so that the Escape is meant for the read's own
        // request window and ends the read early.
        EscapeTheNextWait();
        EXPECT_TRUE(
            QTest::qWaitFor([&archive] { return archive.ReadState() == ARCH_IDLE; }, 10000));
        firstMemo = ArchiveMemo(archive);

        // The next read waits for the line to fall silent, then reads from the first record.
        start.click();
        // The memo keeps the first read's lines, so the count goes on from there: after a first
        // memo of 8 lines this waits for 13, the waiting notice and four records being new.
        WaitForMemo(archive, firstMemo.size() + 1 + 4, 60000);
        EscapeTheNextWait();
        EXPECT_TRUE(
            QTest::qWaitFor([&archive] { return archive.ReadState() == ARCH_IDLE; }, 10000));
        secondMemo = ArchiveMemo(archive).mid(firstMemo.size());
        secondFile = session.work.Read("TextRes.txt");

        // The clear waits too; Escape gives it up, and the call goes on.
        const auto before = ArchiveMemo(archive).size();
        // Armed before the click, unlike in the reads: the click on the clear returns only when
        // its wait is over, and the memo is taken on the line right after it.
        EscapeTheNextWait();
        Find<QPushButton>(archive, "ClrArchiv").click();
        clearMemo = ArchiveMemo(archive).mid(before);
        archive.reject();
    });
    session.Press("ArchStart");

    // The six lines waited for plus the two closing ones; the assertion also keeps the indexes
    // below in range.
    ASSERT_GE(firstMemo.size(), 8);
    EXPECT_EQ(firstMemo[firstMemo.size() - 2], "Finish.");
    EXPECT_TRUE(IsRecordingLine(firstMemo.last())) << firstMemo.last().toStdString();
    // Heading, "Finish." and the history line are not records: 8 lines give 5 records, at indexes
    // 1 to 5.
    const int firstRecords = static_cast<int>(firstMemo.size()) - 3;
    EXPECT_EQ(firstMemo.mid(1, firstRecords), SimulatorRecords(0, firstRecords, kRecords).memo);

    ASSERT_GE(secondMemo.size(), 7);
    EXPECT_EQ(secondMemo.first(), kStillStreaming);
    EXPECT_EQ(secondMemo[secondMemo.size() - 2], "Finish.");
    EXPECT_TRUE(IsRecordingLine(secondMemo.last())) << secondMemo.last().toStdString();
    // Here the waiting notice stands where the first read has its heading, so the same 3 lines
    // come off and the records again begin at index 1.
    const int secondRecords = static_cast<int>(secondMemo.size()) - 3;
    // Counted from record 0 again: a leftover of the first stream would carry a later record and
    // break the comparison. The file must match as well, so it holds the second read alone.
    const auto fromTheStart = SimulatorRecords(0, secondRecords, kRecords);
    EXPECT_EQ(secondMemo.mid(1, secondRecords), fromTheStart.memo)
        << "nothing of the first stream in the second read";
    EXPECT_EQ(secondFile, fromTheStart.file);

    EXPECT_EQ(clearMemo, (QStringList{kStillStreaming, kGivenUp}));
    const auto sent = session.sim.Received();
    EXPECT_EQ(Occurrences(sent, "history\r\n"), 2u) << "one per read, none from the ignored click";
    EXPECT_EQ(sent.find("history --cleare"), std::string::npos);
    EXPECT_EQ(WindowSession().Port(), nullptr);
}

TEST(ArchiveWindow, ClosingDuringAReadEndsItFirstAndKeepsTheRecords) {
    DialogsScript dialogs;
    // Far more records than the four waited for, so that reject() comes in the middle of the
    // stream.
    SimSession session(QuickDial({"--records", "2000", "--record-gap-ms", "0"}));
    QStringList memo;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        WaitForMemo(archive, 1 + 4, 30000);
        archive.reject();
        // Taken after reject() has returned, so it includes the lines added while the read was
        // being ended.
        memo = ArchiveMemo(archive);
    });
    session.Press("ArchStart");

    EXPECT_EQ(StatReadArch, ARCH_IDLE);
    ASSERT_GE(memo.size(), 7);
    const int records = static_cast<int>(memo.size()) - 3;
    EXPECT_EQ(memo[memo.size() - 2], "Finish.") << "the read ended before the period question";
    EXPECT_TRUE(IsRecordingLine(memo.last()));
    EXPECT_EQ(memo.mid(1, records), SimulatorRecords(0, records, 2000).memo);
    EXPECT_EQ(session.work.Read("TextRes.txt"), SimulatorRecords(0, records, 2000).file);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Записать ?");
    EXPECT_EQ(WindowSession().Port(), nullptr);
}

// One station and the engineer's answers to it: `switches` go to the simulator, `answers` are used
// up in the order the questions come, and `shown` is the text of the period box before closing.
struct PeriodRow {
    const char* name;
    QStringList switches;
    std::deque<bool> answers;
    QString shown;
    int written; // -1: nothing written
};

struct ArchivingPeriod : ::testing::TestWithParam<PeriodRow> {};

TEST_P(ArchivingPeriod, IsShownAndWrittenOnlyAfterYes) {
    const PeriodRow& row = GetParam();
    DialogsScript dialogs;
    dialogs->answers = row.answers;
    SimSession session(QuickDial(row.switches));
    QString shown;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        auto& period = Find<QComboBox>(archive, "HistoryPeriod");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Index 6 is where the box stands until a period has been read. 600 s moves the
                // index, 120 s sets the placeholder, and a mute station changes neither but brings
                // up the repeat question, so each row ends the wait in its own way.
                return !dialogs->shown.empty() || period.currentIndex() != 6 ||
                       !period.placeholderText().isEmpty();
            },
            10000));
        // A period off the list has no entry to select, so the index is negative and the value,
        // such as "120", is in the placeholder.
        shown = period.currentIndex() >= 0 ? period.currentText() : period.placeholderText();
        archive.reject();
    });
    session.Press("ArchStart");

    EXPECT_EQ(shown, row.shown);
    const auto sent = session.sim.Received();
    if (row.written >= 0) {
        EXPECT_NE(sent.find(RequestFrame(HOLDING_REG_WRITE, PERIOD_ARCHREFRESH, row.written)),
                  std::string::npos);
    } else {
        EXPECT_EQ(sent.find(":0A0600"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stations, ArchivingPeriod,
    ::testing::ValuesIn(std::vector<PeriodRow>{
        {"a period of the list, written after Yes", {"--set", "41=600"}, {true}, "10 мин.", 600},
        {"a period off the list, written after Yes", {"--set", "41=120"}, {true}, "120", 120},
        {"a period off the list, kept after No", {"--set", "41=120"}, {false}, "120", -1},
        {"a mute station shows the hour and nothing is written",
         {"--mute"},
         {false, false},
         "1 час",
         -1},
    }),
    RowName{});

TEST(ArchiveWindow, TheRepeatQuestionsOfThePeriodAgainstAMuteStation) {
    DialogsScript dialogs;
    // No to the read's repeat, Yes to the write, No to its repeat.
    dialogs->answers = {false, true, false};
    SimSession session(QuickDial({"--mute"}));
    WhenShown<TArchRead>([&](TArchRead& archive) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->shown.empty(); }, 10000));
        // The wait above ends once the first box is recorded; this pause lets the window finish
        // with the No before closing brings the write question.
        QTest::qWait(50);
        archive.reject();
    });
    session.Press("ArchStart");

    const std::vector<std::pair<QString, QString>> expected = {
        {"Период архивирования.", "Не прочитан. Пвторить?"},
        {"Период архивирования.", "Записать ?"},
        {"Период архивирования.", "Неудача. Пвторить ?"},
    };
    // One box for each queued answer, in the same order; the loop below indexes both lists, so the
    // sizes must agree first.
    ASSERT_EQ(dialogs->shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dialogs->shown[i].kind, ShownBox::Kind::Ask);
        EXPECT_EQ(dialogs->shown[i].caption, expected[i].first);
        EXPECT_EQ(dialogs->shown[i].text, expected[i].second);
    }
    // The simulator records what it receives even when mute, so the unanswered write can still be
    // found.
    EXPECT_NE(
        session.sim.Received().find(RequestFrame(HOLDING_REG_WRITE, PERIOD_ARCHREFRESH, 3600)),
        std::string::npos)
        << "the period shown after the failed read, written once";
}

struct ClearRow {
    const char* name;
    bool muted;
};

struct ArchiveClear : ::testing::TestWithParam<ClearRow> {};

TEST_P(ArchiveClear, IsReportedOnlyWhenTheStationEchoesIt) {
    const bool muted = GetParam().muted;
    DialogsScript dialogs;
    SimSession session(QuickDial(muted ? QStringList{"--mute"} : QStringList{}));
    QStringList memo;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "ClrArchiv").click();
        memo = ArchiveMemo(archive);
        archive.reject();
    });
    // Set after the callback is registered but still in time, as the callback runs only from the
    // event loop inside Press. The mute station may use both: one No to repeating the read of the
    // period, one to writing it.
    dialogs->answers = {false, false};
    session.Press("ArchStart");

    // The second line must look like a clock time, such as 9:05:07, and the third gives the
    // outcome.
    ASSERT_EQ(memo.size(), 3);
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d$").match(memo[1]).hasMatch());
    EXPECT_EQ(memo[2], muted ? "Станция не подтвердила очистку истории." : "Очиститка истории.");
    // Required in both rows: the command goes out either way, and only the echo decides which line
    // the memo ends with.
    EXPECT_NE(session.sim.Received().find("history --cleare\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stations, ArchiveClear,
                         ::testing::ValuesIn(std::vector<ClearRow>{
                             {"the station echoes the clear", false},
                             {"a mute station", true},
                         }),
                         RowName{});

TEST(ArchiveWindow, RejectedRecordsAreCountedBeforeFinish) {
    DialogsScript dialogs;
    SimSession session(QuickDial({"--bad-lrc", "--records", "30"}));
    QStringList memo;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        EXPECT_TRUE(
            QTest::qWaitFor([&archive] { return archive.ReadState() == ARCH_IDLE; }, 30000));
        memo = ArchiveMemo(archive);
        archive.reject();
    });
    session.Press("ArchStart");

    // Eleven damaged records in a row end the read: it must not pass for an empty archive.
    EXPECT_EQ(memo, (QStringList{kHeading, "Записей с ошибкой: 11", "Finish.",
                                 "История: новых записей 0, уже известных 0."}));
    EXPECT_EQ(session.work.Read("TextRes.txt"), "");
}

TEST(ArchiveWindow, AFileThatCannotBeCreatedStopsTheReadBeforeHistoryIsSent) {
    DialogsScript dialogs;
    SimSession session(QuickDial());
    // A folder that already has the file's name makes creating the file fail whatever rights the
    // test runs with.
    ASSERT_TRUE(QDir(session.work.Path({})).mkdir("TextRes.txt"));
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->shown.empty(); }, 5000));
        // Leaves time for a "history" command to reach the simulator, so that its absence below
        // means something.
        QTest::qWait(100);
        archive.reject();
    });
    session.Press("ArchStart");

    // Closing may add the period question after the error, so only the first box is fixed.
    ASSERT_GE(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ShownBox::Kind::Error);
    EXPECT_TRUE(dialogs->shown[0].text.contains("TextRes.txt"));
    EXPECT_FALSE(dialogs->shown[0].detail.isEmpty()) << "the system's reason";
    EXPECT_EQ(StatReadArch, ARCH_IDLE);
    EXPECT_EQ(session.sim.Received().find("history"), std::string::npos);
}

} // namespace
} // namespace skz
