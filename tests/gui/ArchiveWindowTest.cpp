// The archive window against skz-station-sim on a pseudo-terminal, opened through the main
// window's connection cycle ("История").

#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "Windows.h"
#include "gui/archive/TArchRead.h"
#include "gui/modbus/TMbusRequestWin.h"
#include "link/serial/DataRead.h"
#include "proto/archive/ConvDataArch.h"
#include "station-sim/Archive.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

const QString kHeading = QStringLiteral("Дата  |   Напр. В | Ток, А | Напр. Э-С, В | сост.");

struct Decoded {
    std::string file; // every line with its CR LF
    QStringList memo;
};

// The first `count` records of the simulator's archive (seed 1, period 3600 s) as the
// window writes and shows them.
Decoded SimulatorRecords(int first, int count, int total) {
    const sim::Archive archive(1, total, 3600);
    Decoded decoded;
    for (int i = first; i < first + count; ++i) {
        const auto record = archive.Record(i);
        const std::vector<std::int32_t> registers(record.begin(), record.end());
        std::string fileLine;
        std::string memoLine;
        ConvDataArch(registers, ",", fileLine, memoLine);
        decoded.file += fileLine + "\r\n";
        decoded.memo << QString::fromStdString(memoLine);
    }
    return decoded;
}

// A read started while the station was still sending its archive to an earlier one: first
// the rest of that stream (records from `resume` on), then the archive from its start again.
// The file such a read must leave, found from what its memo showed; empty when no such split
// explains the memo.
std::string FileOfRestartedRead(const QStringList& memo, int resume, int total) {
    const int records = static_cast<int>(memo.size());
    for (int rest = 0; rest <= records; ++rest) {
        const auto before = SimulatorRecords(resume, rest, total);
        const auto after = SimulatorRecords(0, records - rest, total);
        if (before.memo + after.memo == memo) {
            return before.file + after.file;
        }
    }
    return {};
}

// The line after "Finish." that says what the station history took in.
bool IsHistoryLine(const QString& line) {
    return line.startsWith(QStringLiteral("История: новых записей "));
}

QStringList Memo(QWidget& window) {
    return Find<QPlainTextEdit>(window, "HistoryInf").toPlainText().split('\n');
}

// Waits until the memo holds `lines` lines.
void WaitForMemo(QWidget& window, int lines, int patienceMs) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Memo(window).size() >= lines; }, patienceMs))
        << Memo(window).size() << " lines";
}

TEST(ArchiveWindow, AReadAtLineSpeedKeepsEveryRecordAndEndsAfterTheSilence) {
    constexpr int kRecords = 200;
    DialogsScript dialogs;
    SimSession session(QuickDial({"--records", QString::number(kRecords)}));
    QStringList memo;
    int progress = -1;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        EXPECT_EQ(archive.windowTitle(), "Чтение архива измерений");
        EXPECT_EQ(Find<QComboBox>(archive, "HistoryPeriod").currentText(), "1 час");
        Find<QPushButton>(archive, "StartRead").click();
        WaitForMemo(archive, 1 + kRecords + 2, 90000);
        memo = Memo(archive);
        progress = Find<QProgressBar>(archive, "StatusOperation").value();
        archive.reject(); // No to the period question
    });
    session.Press("ArchStart");

    const auto expected = SimulatorRecords(0, kRecords, kRecords);
    EXPECT_EQ(session.work.Read("TextRes.txt"), expected.file);
    EXPECT_EQ(memo, QStringList{kHeading} + expected.memo +
                        (QStringList{"Finish.", "История: новых записей 200, уже известных 0."}));
    EXPECT_EQ(progress, 100);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Записать ?");
    const auto sent = session.sim.Received();
    EXPECT_EQ(Occurrences(sent, "history\r\n"), 1u);
    EXPECT_EQ(sent.find(":0A0600"), std::string::npos) << "No writes no period";
    EXPECT_EQ(SerialPort, nullptr);
}

TEST(ArchiveWindow, EscapeEndsALongReadWithEveryRecordKeptAndTheNextReadStartsTheFileAfresh) {
    DialogsScript dialogs;
    SimSession session(QuickDial({"--records", "2000", "--record-gap-ms", "0"}));
    QStringList firstMemo;
    std::string firstFile;
    QStringList memo;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        auto& start = Find<QPushButton>(archive, "StartRead");
        start.click();
        WaitForMemo(archive, 1 + 5, 30000);
        // During the read: "Прочитать" and "Очистить" do nothing.
        start.click();
        Find<QPushButton>(archive, "ClrArchiv").click();
        WhenShown<TMbusRequestWin>(
            [](TMbusRequestWin& wait) { QTest::keyClick(&wait, Qt::Key_Escape); });
        WaitForMemo(archive, Memo(archive).size() + 1, 10000);
        EXPECT_TRUE(QTest::qWaitFor([] { return StatReadArch == ARCH_IDLE; }, 5000));
        firstMemo = Memo(archive);
        firstFile = session.work.Read("TextRes.txt");

        start.click();
        WaitForMemo(archive, firstMemo.size() + 3, 30000);
        WhenShown<TMbusRequestWin>(
            [](TMbusRequestWin& wait) { QTest::keyClick(&wait, Qt::Key_Escape); });
        EXPECT_TRUE(QTest::qWaitFor([] { return StatReadArch == ARCH_IDLE; }, 10000));
        memo = Memo(archive);
        archive.reject();
    });
    session.Press("ArchStart");

    ASSERT_GE(firstMemo.size(), 8);
    EXPECT_EQ(firstMemo[firstMemo.size() - 2], "Finish.");
    EXPECT_TRUE(IsHistoryLine(firstMemo.last())) << firstMemo.last().toStdString();
    const int firstRecords = static_cast<int>(firstMemo.size()) - 3;
    EXPECT_EQ(firstMemo.mid(1, firstRecords), SimulatorRecords(0, firstRecords, 2000).memo);
    EXPECT_EQ(firstFile, SimulatorRecords(0, firstRecords, 2000).file)
        << "every record shown is in the file";

    // The station may still have been sending the first archive when the second "history"
    // went out: the second read's records are whatever it showed.
    const auto secondMemo = memo.mid(firstMemo.size());
    ASSERT_GE(secondMemo.size(), 4);
    EXPECT_EQ(secondMemo[secondMemo.size() - 2], "Finish.");
    EXPECT_TRUE(IsHistoryLine(secondMemo.last()));
    const int secondRecords = static_cast<int>(secondMemo.size()) - 2;
    const auto second = FileOfRestartedRead(secondMemo.mid(0, secondRecords), firstRecords, 2000);
    EXPECT_NE(second, "") << "no record lost between the two reads";
    EXPECT_EQ(session.work.Read("TextRes.txt"), second) << "only the second read's records";

    const auto sent = session.sim.Received();
    EXPECT_EQ(Occurrences(sent, "history\r\n"), 2u) << "one per read, none from the ignored click";
    EXPECT_EQ(sent.find("history --cleare"), std::string::npos);
}

TEST(ArchiveWindow, ClosingDuringAReadEndsItFirstAndKeepsTheRecords) {
    DialogsScript dialogs;
    SimSession session(QuickDial({"--records", "2000", "--record-gap-ms", "0"}));
    QStringList memo;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        WaitForMemo(archive, 1 + 4, 30000);
        archive.reject();
        memo = Memo(archive);
    });
    session.Press("ArchStart");

    EXPECT_EQ(StatReadArch, ARCH_IDLE);
    ASSERT_GE(memo.size(), 7);
    const int records = static_cast<int>(memo.size()) - 3;
    EXPECT_EQ(memo[memo.size() - 2], "Finish.") << "the read ended before the period question";
    EXPECT_TRUE(IsHistoryLine(memo.last()));
    EXPECT_EQ(memo.mid(1, records), SimulatorRecords(0, records, 2000).memo);
    EXPECT_EQ(session.work.Read("TextRes.txt"), SimulatorRecords(0, records, 2000).file);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Записать ?");
    EXPECT_EQ(SerialPort, nullptr);
}

TEST(ArchiveWindow, TheArchivingPeriodIsShownAndWrittenOnlyAfterYes) {
    struct Case {
        QStringList switches;
        std::deque<bool> answers;
        QString shown;
        int written; // -1: nothing written
    };
    const std::vector<Case> cases = {
        {{"--set", "41=600"}, {true}, "10 мин.", 600},
        {{"--set", "41=120"}, {true}, "120", 120},
        {{"--set", "41=120"}, {false}, "120", -1},
        {{"--mute"}, {false, false}, "1 час", -1},
    };
    for (const auto& item : cases) {
        DialogsScript dialogs;
        dialogs->answers = item.answers;
        SimSession session(QuickDial(item.switches));
        QString shown;
        WhenShown<TArchRead>([&](TArchRead& archive) {
            auto& period = Find<QComboBox>(archive, "HistoryPeriod");
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return !dialogs->shown.empty() || period.currentIndex() != 6 ||
                           !period.placeholderText().isEmpty();
                },
                10000));
            shown = period.currentIndex() >= 0 ? period.currentText() : period.placeholderText();
            archive.reject();
        });
        session.Press("ArchStart");

        const auto name = item.switches.join(' ').toStdString();
        EXPECT_EQ(shown, item.shown) << name;
        const auto sent = session.sim.Received();
        if (item.written >= 0) {
            EXPECT_NE(sent.find(RequestFrame(HOLDING_REG_WRITE, PERIOD_ARCHREFRESH, item.written)),
                      std::string::npos)
                << name;
        } else {
            EXPECT_EQ(sent.find(":0A0600"), std::string::npos) << name;
        }
    }
}

TEST(ArchiveWindow, TheClearIsReportedOnlyWhenTheStationEchoesIt) {
    for (const bool muted : {false, true}) {
        DialogsScript dialogs;
        SimSession session(QuickDial(muted ? QStringList{"--mute"} : QStringList{}));
        QStringList memo;
        WhenShown<TArchRead>([&](TArchRead& archive) {
            Find<QPushButton>(archive, "ClrArchiv").click();
            memo = Memo(archive);
            archive.reject();
        });
        dialogs->answers = {false, false};
        session.Press("ArchStart");

        ASSERT_EQ(memo.size(), 3) << muted;
        EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d$").match(memo[1]).hasMatch());
        EXPECT_EQ(memo[2],
                  muted ? "Станция не подтвердила очистку истории." : "Очиститка истории.");
        EXPECT_NE(session.sim.Received().find("history --cleare\r\n"), std::string::npos);
    }
}

TEST(ArchiveWindow, RejectedRecordsAreCountedBeforeFinish) {
    DialogsScript dialogs;
    SimSession session(QuickDial({"--bad-lrc", "--records", "30"}));
    QStringList memo;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        EXPECT_TRUE(QTest::qWaitFor([] { return StatReadArch == ARCH_IDLE; }, 30000));
        memo = Memo(archive);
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
    ASSERT_TRUE(QDir(session.work.Path({})).mkdir("TextRes.txt"));
    WhenShown<TArchRead>([&](TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->shown.empty(); }, 5000));
        QTest::qWait(100);
        archive.reject();
    });
    session.Press("ArchStart");

    ASSERT_GE(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ShownBox::Kind::Error);
    EXPECT_TRUE(dialogs->shown[0].text.contains("TextRes.txt"));
    EXPECT_FALSE(dialogs->shown[0].detail.isEmpty()) << "the system's reason";
    EXPECT_EQ(StatReadArch, ARCH_IDLE);
    EXPECT_EQ(session.sim.Received().find("history"), std::string::npos);
}

} // namespace
} // namespace skz
