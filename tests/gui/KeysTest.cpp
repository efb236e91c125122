// Keys in the windows, driven as the engineer presses them: Enter presses no button in any
// window and so sends nothing; Escape means something only in the request window, and in
// the archive window, where it ends a read.

#include "RowName.h"
#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "Windows.h"
#include "gui/archive/TArchRead.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/modem/TUssdReq.h"
#include "gui/station/TAddedParam.h"
#include "gui/station/TCurrentStatus.h"
#include "link/serial/DataRead.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

// SentAfterTheDial cuts the traffic right behind this text, so it must match the dialled number
// and its line end exactly.
const std::string kDial = "ATD0501234567\r";

// What the window sees of Enter and Escape.
struct KeyOutcome {
    // The value stays at -1 until the helper has run, so a window that never opened fails the
    // comparison with 0.
    int defaultButtons = -1;
    // False is also what the idle archive test expects, so there it is `defaultButtons` that
    // proves the helper ran.
    bool openAfterEscape = false;
};

// Enter, both keys, in every edit, on every button and on the window itself; then Escape on
// the window.
KeyOutcome PressEnterEverywhereThenEscape(QDialog& window) {
    KeyOutcome outcome;
    outcome.defaultButtons = 0;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        // A QPushButton with autoDefault becomes the default button of its QDialog when it gets
        // the focus, and Enter then presses it. Both properties must therefore be off; a button
        // that has both still counts once.
        outcome.defaultButtons += button->isDefault() || button->autoDefault() ? 1 : 0;
    }
    QList<QWidget*> targets{&window};
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        targets << edit;
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        targets << button;
    }
    // Return and the keypad's Enter are different keys in Qt, so each target gets both. The focus
    // moves first because the button that Enter would press can depend on it.
    for (QWidget* target : targets) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    }
    QTest::keyClick(&window, Qt::Key_Escape);
    // The wait runs the event loop, so that a close which is queued and not immediate has happened
    // before visibility is read.
    QTest::qWait(50);
    outcome.openAfterEscape = window.isVisible();
    return outcome;
}

// Everything the program sent after the dial.
std::string SentAfterTheDial(SimSession& session) {
    const std::string sent = session.sim.Received();
    const auto dial = sent.find(kDial);
    // Without a dial the whole traffic is returned, and the comparison in the test then shows it.
    // Adding the length to npos would wrap round to a small, meaningless offset.
    return dial == std::string::npos ? sent : sent.substr(dial + kDial.size());
}

template <typename Window> void CloseIfOpen(Window& window) {
    // Escape may already have closed the window, as it does with the idle archive window, so only
    // a window still open is rejected.
    if (window.isVisible()) {
        window.reject();
    }
}

struct WindowRow {
    const char* name;
    const char* button;
    // True waits for TCurrentStatus and false for TAddedParam. The class is a template argument of
    // WhenShown, so the test has to branch on this flag at run time.
    bool live;
};

struct KeysInACallWindow : ::testing::TestWithParam<WindowRow> {};

TEST_P(KeysInACallWindow, EnterSendsNothingAndEscapeEndsNoCall) {
    const WindowRow& row = GetParam();
    DialogsScript dialogs;
    SimSession session(QuickDial(PinnedStation()));
    KeyOutcome outcome;
    if (row.live) {
        WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
            outcome = PressEnterEverywhereThenEscape(live);
            CloseIfOpen(live);
        });
    } else {
        WhenShown<TAddedParam>([&](TAddedParam& settings) {
            outcome = PressEnterEverywhereThenEscape(settings);
            CloseIfOpen(settings);
        });
    }
    session.Press(row.button);

    EXPECT_EQ(outcome.defaultButtons, 0);
    EXPECT_TRUE(outcome.openAfterEscape) << "Escape must not close the window";
    EXPECT_TRUE(dialogs->shown.empty());
    // The comparison is exact, so a frame sent by any of the key presses would show up as extra
    // text beside the hang-up.
    EXPECT_EQ(SentAfterTheDial(session), kHangUp) << "nothing but the hang-up";
}

INSTANTIATE_TEST_SUITE_P(Windows, KeysInACallWindow,
                         ::testing::ValuesIn(std::vector<WindowRow>{
                             {"the live window", "CallTAREN", true},
                             {"the settings window", "AddedSet", false},
                         }),
                         RowName{});

// Enter or Escape on the program's own question box (no script installed).
bool AskAnsweredWith(Qt::Key key) {
    // Ask() returns only when the box is answered, so the key has to come from a timer started
    // beforehand. It looks every 10 ms for an active modal widget and stops before pressing, so
    // that only one key is sent.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&press, key] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            press.stop();
            QTest::keyClick(box, key);
        }
    });
    press.start(10);
    return UserDialogs().Ask(QStringLiteral("Период архивирования."), QStringLiteral("Записать ?"));
}

TEST(Keys, NeitherEnterNorEscapeAnswersAQuestionWithYes) {
    EXPECT_FALSE(AskAnsweredWith(Qt::Key_Return)) << "Yes would write to the station";
    EXPECT_FALSE(AskAnsweredWith(Qt::Key_Escape));
}

TEST(Keys, EnterInTheArchiveWindowSendsNothingAndEscapeWhileIdleClosesIt) {
    DialogsScript dialogs;
    SimSession session(QuickDial());
    KeyOutcome outcome;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        // The period read first, so that its frame is the only one.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // A box on screen ends the wait early, since the period may then never be filled
                // in.
                return Find<QComboBox>(archive, "HistoryPeriod").currentIndex() >= 0 ||
                       !dialogs->shown.empty();
            },
            10000));
        outcome = PressEnterEverywhereThenEscape(archive);
        CloseIfOpen(archive);
    });
    session.Press("ArchStart");

    EXPECT_EQ(outcome.defaultButtons, 0);
    EXPECT_FALSE(outcome.openAfterEscape) << "idle, Escape closes the window";
    // The keys may bring up this one question, but the answer No writes nothing. The next check
    // confirms it: the traffic after the dial is one read of the period register and the hang-up.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Записать ?") << "answered No";
    EXPECT_EQ(SentAfterTheDial(session),
              RequestFrame(HOLDING_REG_READ, PERIOD_ARCHREFRESH, 1) + kHangUp);
}

TEST(Keys, EscapeInTheArchiveWindowEndsARunningReadAndLeavesTheWindowOpen) {
    DialogsScript dialogs;
    // At 20 ms a record, 300 records take about 6 s, which leaves time for Escape to arrive in the
    // middle of the read.
    SimSession session(QuickDial({"--records", "300", "--record-gap-ms", "20"}));
    QStringList memo;
    bool openAfterEscape = false;
    WhenShown<TArchRead>([&](TArchRead& archive) {
        auto& text = Find<QPlainTextEdit>(archive, "HistoryInf");
        Find<QPushButton>(archive, "StartRead").click();
        // Three lines after the first one show that records are coming in, so Escape meets a read
        // that is really running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return text.blockCount() >= 1 + 3; }, 30000));
        QTest::keyClick(&archive, Qt::Key_Escape);
        // The read does not have to end inside the key press, so its state is polled. Visibility
        // is taken only after that, to catch a window that closes once the read is over.
        EXPECT_TRUE(
            QTest::qWaitFor([&archive] { return archive.ReadState() == ARCH_IDLE; }, 10000));
        openAfterEscape = archive.isVisible();
        memo = text.toPlainText().split('\n');
        CloseIfOpen(archive);
    });
    session.Press("ArchStart");

    EXPECT_TRUE(openAfterEscape);
    // The least possible memo is the first line, the three lines waited for and the two closing
    // lines, six in all. The check also keeps the index below within the list.
    ASSERT_GE(memo.size(), 6);
    EXPECT_EQ(memo[memo.size() - 2], "Finish.") << "the read ended at once, not after its silence";
    EXPECT_TRUE(memo.last().startsWith(QStringLiteral("История: "))) << memo.last().toStdString();
    // A complete read would give 303 lines: the first, 300 records and two closing ones. Fewer
    // lines prove that the read was cut short.
    EXPECT_LT(memo.size(), 1 + 300 + 2);
}

TEST(Keys, EnterInTheBalanceWindowSendsNoRequest) {
    DialogsScript dialogs;
    SimSession session(QuickDial());
    KeyOutcome outcome;
    WhenShown<TUssdReq>([&](TUssdReq& balance) {
        outcome = PressEnterEverywhereThenEscape(balance);
        CloseIfOpen(balance);
    });
    Find<QPushButton>(*session.window, "USSD").click();

    EXPECT_EQ(outcome.defaultButtons, 0);
    // This window works without a dial, so the traffic is compared from its very start and must be
    // empty.
    EXPECT_EQ(session.sim.Received(), "") << "no USSD request, not even its AT";
}

} // namespace
} // namespace skz
