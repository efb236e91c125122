// The live parameters window against skz-station-sim on a pseudo-terminal, opened through
// the main window's connection cycle.

#include "RowName.h"
#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "Windows.h"
#include "gui/connection/WindowSession.h"
#include "gui/station/TCurrentStatus.h"
#include "link/serial/DataRead.h"
#include "proto/station/RegisterMap.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;
using namespace ModBusDef;

// Some values are shown in a QLineEdit and others in a QLabel. The edit is tried first with a
// lookup that may give null, and the label is the fallback, so the tests can name either kind
// alike.
QString Text(QWidget& window, const char* name) {
    if (auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name))) {
        return edit->text();
    }
    return Find<QLabel>(window, name).text();
}

QString LastLogLine(QWidget& window) {
    // The log gets one line for each polling tick, so the last line belongs to the latest one.
    return Find<QPlainTextEdit>(window, "PortData").toPlainText().split('\n').last();
}

// Ticks "Сканировать параметры" and waits for one whole polling tick (both requests, which
// against a mute station take their time-outs), then unticks it.
void PollOnce(QWidget& live) {
    Find<QCheckBox>(live, "ScanRun").setChecked(true);
    // "Power" is logged for the second request of a tick, followed by OK or by Error. Seeing it
    // means that both requests are over, whether or not the station answered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LastLogLine(live).contains("Power"); }, 20000));
    // Polling is stopped before the caller reads the log, because another tick would begin a new
    // last line.
    Find<QCheckBox>(live, "ScanRun").setChecked(false);
}

bool IsRed(QWidget& widget) {
    // This compares the text colour of the widget with pure red, so another shade of red does not
    // count.
    return widget.palette().color(QPalette::WindowText) == QColor(Qt::red);
}

TEST(LiveWindow, APollingTickShowsTheStationAndTheCallEndsWithAHangUp) {
    DialogsScript dialogs;
    SimSession session(QuickDial(PinnedStation()));
    // The texts are copied while the window is open, so that the checks can run after the call has
    // ended.
    std::map<std::string, QString> seen;
    // It starts as true so that the EXPECT_FALSE below can pass only if the callback has really
    // looked at the label.
    bool labelRed = true;
    std::int32_t modeOnTheCall = 0;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        EXPECT_EQ(live.windowTitle(), "Текущие параметры");
        EXPECT_EQ(Text(live, "Uout"), "00,0") << "nothing is read when the window opens";
        EXPECT_EQ(Text(live, "StatusOut"), "Выключено");
        PollOnce(live);
        for (const char* name : {"Uout", "Iout", "Pout", "StatusOut", "StatMode", "ModeCntrl",
                                 "Upwr", "AccumVoltag", "PwrInp", "DoreStatus"}) {
            seen[name] = Text(live, name);
        }
        seen["log"] = LastLogLine(live);
        labelRed = IsRed(Find<QLabel>(live, "Label5"));
        // The mode has to be read during the call, since closing the port sets it back to 0, as is
        // checked further down.
        modeOnTheCall = WindowSession().ModeCntrVar();
        live.reject();
    });
    session.Press("CallTAREN");

    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(seen["Uout"], "48,00");
    EXPECT_EQ(seen["Iout"], "1,50");
    EXPECT_EQ(seen["Pout"], "1,20");
    EXPECT_EQ(seen["StatusOut"], "Вкл.");
    EXPECT_EQ(seen["StatMode"], "Дист.упр.");
    EXPECT_EQ(seen["ModeCntrl"], "Стаб.Э-С");
    EXPECT_EQ(seen["Upwr"], "220,00");
    EXPECT_FALSE(labelRed);
    EXPECT_EQ(seen["AccumVoltag"], "12,60");
    EXPECT_EQ(seen["PwrInp"], "1310,88");
    EXPECT_EQ(seen["DoreStatus"], "Дверь закр.");
    // The hour may have one or two digits. The pattern is anchored at both ends, so the double
    // blank in the middle and the blank at the end are part of the expected line.
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d Online OK  Power OK $")
                    .match(seen["log"])
                    .hasMatch())
        << seen["log"].toStdString();
    EXPECT_EQ(modeOnTheCall, POTENTIAL_MODE);
    EXPECT_EQ(WindowSession().Port(), nullptr) << "the port is closed after the cycle";
    EXPECT_EQ(WindowSession().ModeCntrVar(), 0) << "the closed port forgets the call's mode";

    const auto sent = session.sim.Received();
    EXPECT_NE(sent.find("ATD0501234567\r"), std::string::npos);
    // One tick makes two block reads of five registers each, 1 to 5 for the output side and 31 to
    // 35 for the mains, the battery, the input power and the door.
    EXPECT_NE(sent.find(RequestFrame(HOLDING_REG_READ, 1, 5)), std::string::npos);
    EXPECT_NE(sent.find(RequestFrame(HOLDING_REG_READ, 31, 5)), std::string::npos);
    EXPECT_TRUE(sent.ends_with(kHangUp)) << "the hang-up comes last";
}

struct PotentialRow {
    const char* name;
    // This and the next two fields are arguments for `--set` in the form register=value: register
    // 4 is the potential, 31 the mains voltage and 35 the door.
    const char* potential;
    const char* mains;
    const char* door;
    // The same text is expected from the poll and from a click on the field, which read the
    // register by different requests.
    QString shown;
    bool mainsRed;
    QString doorShown; // any value but 0 is an open door
};

struct PotentialMainsAndDoor : ::testing::TestWithParam<PotentialRow> {};

TEST_P(PotentialMainsAndDoor, PotentialSignedWhetherPolledOrClickedAndMainsRedUpTo100V) {
    const PotentialRow& row = GetParam();
    DialogsScript dialogs;
    SimSession session(QuickDial(PinnedStation() + QStringList{"--set", row.potential, "--set",
                                                               row.mains, "--set", row.door}));
    QString polled;
    QString door;
    QString clicked;
    bool red = false;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        PollOnce(live);
        polled = Text(live, "Pout");
        red = IsRed(Find<QLabel>(live, "Label5"));
        door = Text(live, "DoreStatus");
        // The field is emptied first, so that the text found after the click comes from the new
        // read and is not left over from the poll.
        Find<QLineEdit>(live, "Pout").setText({});
        QTest::mouseClick(&Find<QLineEdit>(live, "Pout"), Qt::LeftButton);
        clicked = Text(live, "Pout");
        live.reject();
    });
    session.Press("CallTAREN");

    EXPECT_EQ(polled, row.shown);
    EXPECT_EQ(clicked, row.shown);
    EXPECT_EQ(red, row.mainsRed);
    EXPECT_EQ(door, row.doorShown);
    EXPECT_TRUE(dialogs->shown.empty());
}

// Raw values are hundredths. 0xFF86 is 65414, and as a signed 16-bit number 65414 - 65536 = -122,
// shown as -1,22. For the mains, 10000 is exactly 100,00 V and still red, while 10001 is 100,01 V
// and no longer red. The door value 2 shows that not only 1 means open.
INSTANTIATE_TEST_SUITE_P(Stations, PotentialMainsAndDoor,
                         ::testing::ValuesIn(std::vector<PotentialRow>{
                             {"a negative potential, mains at 100 V, an open door", "4=0xFF86",
                              "31=10000", "35=2", "-1,22", true, "Дверь ОТКР."},
                             {"a positive potential, mains just over 100 V, a closed door", "4=120",
                              "31=10001", "35=0", "1,20", false, "Дверь закр."},
                         }),
                         RowName{});

TEST(LiveWindow, EverySingleValueClickReadsItsRegisterAndShowsItInItsField) {
    // Each row gives a field to click, the first register and the number of registers its read
    // must ask for, the text then expected in the field, and the end of the log line.
    struct Row {
        const char* field;
        std::int32_t reg;
        std::int32_t count;
        QString shown;
        QString logText;
    };
    // Raw values are hundredths, so 4801 becomes 48,01. The field Pout reads its register as
    // signed, but PoutMidl does not: 0xFF80 is 65408 and appears as 654,08. PwrInp is the only row
    // with two registers, which form one 32-bit number.
    const Row rows[] = {
        {"Uout", 2, 1, "48,01", " Чтение напряжения. Ok."},
        {"Iout", 3, 1, "1,51", " Чтение тока. Ok."},
        {"Pout", 4, 1, "-1,22", " Чтение потенциала Э-С. Ok."},   // the sign rule
        {"PoutMidl", 59, 1, "654,08", " Чтение напряжения. Ok."}, // shown unsigned
        {"PoutMax", 60, 1, "1,30", " Чтение напряжения. Ok."},
        {"PoutMin", 61, 1, "1,10", " Чтение напряжения. Ok."},
        {"Upwr", 31, 1, "220,01", " Чтение напряжения. Ok."},
        {"AccumVoltag", 32, 1, "12,61", " Чтение напряжения. Ok."},
        {"PwrInp", 33, 2, "1310,88", " Чтение . Ok."},
        {"TeperatureMsr", 58, 1, "25,50", " Чтение . Ok."},
    };
    DialogsScript dialogs;
    QStringList pins;
    // Registers 33 and 34 hold the input power with the low word first: 2 * 65536 + 16 = 131088,
    // shown as 1310,88.
    for (const char* pin : {"2=4801", "3=151", "4=0xFF86", "59=0xFF80", "60=130", "61=110",
                            "31=22001", "32=1261", "33=16", "34=2", "58=2550"}) {
        pins << "--set" << pin;
    }
    SimSession session(QuickDial(pins));
    std::vector<std::pair<QString, QString>> seen;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        for (const Row& row : rows) {
            // The click returns only after its read is finished, so the field and the log can be
            // taken at once, before the next click adds its own line.
            QTest::mouseClick(&Find<QLineEdit>(live, row.field), Qt::LeftButton);
            seen.emplace_back(Text(live, row.field), LastLogLine(live));
        }
        live.reject();
    });
    session.Press("CallTAREN");

    // This must be an assertion that stops the test, because the loop below uses the same index
    // for both lists.
    ASSERT_EQ(seen.size(), std::size(rows));
    std::string expectedFrames;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(rows[i].field);
        EXPECT_EQ(seen[i].first, rows[i].shown);
        EXPECT_TRUE(seen[i].second.endsWith(rows[i].logText)) << seen[i].second.toStdString();
        // The frames are joined into one string and searched for as a whole. That proves their
        // order, and that no repeat or other request came between them.
        expectedFrames += RequestFrame(HOLDING_REG_READ, rows[i].reg, rows[i].count);
    }
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_NE(session.sim.Received().find(expectedFrames), std::string::npos)
        << "one read of each register, in the order clicked";
}

// 0xE00C is the station's word for a lost link: the texts say so, and the stabilisation
// mode an earlier word gave stays, so the set-point keeps its scale.
TEST(LiveWindow, AStatusWordOfNoLinkKeepsTheStabilisationMode) {
    DialogsScript dialogs;
    SimSession session(QuickDial({"--set", "1=0xE00C", "--set", "2=4800", "--set", "3=150"}));
    std::map<std::string, QString> seen;
    std::int32_t modeAfter = 0;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        // This plays the part of the earlier status word. It has to be set while the port is open,
        // because closing the port resets the mode to 0.
        WindowSession().NoteModeCntrVar(POTENTIAL_MODE);
        PollOnce(live);
        for (const char* name : {"StatusOut", "StatMode", "ModeCntrl"}) {
            seen[name] = Text(live, name);
        }
        modeAfter = WindowSession().ModeCntrVar();
        live.reject();
    });
    session.Press("CallTAREN");

    // The link text replaces the state, and the two mode fields show plain captions in place of a
    // mode, although the remembered mode is still there.
    EXPECT_EQ(seen["StatusOut"], "Нет связи");
    EXPECT_EQ(seen["StatMode"], "Сосотояние");
    EXPECT_EQ(seen["ModeCntrl"], "Режим");
    EXPECT_EQ(modeAfter, POTENTIAL_MODE);
}

TEST(LiveWindow, AFailedPollKeepsTheValuesAndLogsBothFailures) {
    DialogsScript dialogs;
    SimSession session(QuickDial({QStringLiteral("--mute")}));
    QString log;
    QString uout;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        PollOnce(live);
        log = LastLogLine(live);
        uout = Text(live, "Uout");
        live.reject();
    });
    session.Press("CallTAREN");

    // Both halves of the line report no answer, so the failure of the first request does not keep
    // the second from being sent.
    EXPECT_TRUE(QRegularExpression("^\\d{1,2}:\\d\\d:\\d\\d Problem \\(нет ответа\\)  Power Error "
                                   "\\(нет ответа\\) $")
                    .match(log)
                    .hasMatch())
        << log.toStdString();
    EXPECT_EQ(uout, "00,0") << "the values stay";
    EXPECT_TRUE(dialogs->shown.empty()) << "polling asks nothing";
}

TEST(LiveWindow, AStationThatRefusesThePollIsLoggedWithItsException) {
    DialogsScript dialogs;
    SimSession session(QuickDial({QStringLiteral("--exception"), QStringLiteral("2")}));
    QString log;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        PollOnce(live);
        log = LastLogLine(live);
        live.reject();
    });
    session.Press("CallTAREN");

    // A Modbus exception is an answer, so the log gives its code and meaning where a silent
    // station gives "нет ответа". Both requests of the tick are refused and logged in the same
    // way.
    EXPECT_TRUE(log.endsWith(" Problem (исключение 2, недопустимый адрес данных)  Power Error "
                             "(исключение 2, недопустимый адрес данных) "))
        << log.toStdString();
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST(LiveWindow, AFailedClickRepeatsTwiceSilentlyThenAsks) {
    DialogsScript dialogs;
    SimSession session(QuickDial({QStringLiteral("--mute")}));
    QString uout;
    QString log;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        // The click goes through all its attempts and the question before it returns, so the field
        // and the log can be checked right after it.
        QTest::mouseClick(&Find<QLineEdit>(live, "Uout"), Qt::LeftButton);
        uout = Text(live, "Uout");
        log = Find<QPlainTextEdit>(live, "PortData").toPlainText();
        live.reject();
    });
    session.Press("CallTAREN");

    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ShownBox::Kind::Ask);
    EXPECT_EQ(dialogs->shown[0].caption, "Чтение напряжения.");
    EXPECT_EQ(dialogs->shown[0].text, "Неудача. Пвторить ?");
    EXPECT_EQ(uout, "00,0") << "No leaves the value";
    // "PortData" is the text the log holds before anything is written to it, so finding it alone
    // means that the failed click logged nothing.
    EXPECT_EQ(log, "PortData") << "and the log";
    // Three equal frames are the first read and its two silent repeats. The answer No adds no
    // fourth.
    EXPECT_EQ(Occurrences(session.sim.Received(), RequestFrame(HOLDING_REG_READ, 2, 1)), 3u);
}

// Answers every question with No, after the user has looked at it for a while.
class SlowNo final : public Dialogs {
public:
    // It must be set before the first question, since calling an empty std::function throws.
    std::function<void()> whileAsking;

    void Inform(const QString&, const QString&, const QString&) override {}
    void ReportError(const QString&, const QString&, const QString&) override {}
    bool Ask(const QString&, const QString&) override {
        // qWait keeps the event loop running, and 3 s is longer than the 2.5 s between ticks. A
        // tick that was not held back would therefore fire while the question is open.
        QTest::qWait(3000);
        whileAsking();
        return false;
    }
};

TEST(LiveWindow, PollingWaitsWhileAClickTalksToTheStationOrAsks) {
    SimSession session(QuickDial({QStringLiteral("--mute")}));
    auto dialogs = std::make_unique<SlowNo>();
    // The reference is taken before ownership moves to InstallDialogs, so that the callback can
    // still be set. It is valid until the dialogs are replaced at the end of the test.
    SlowNo& slow = *dialogs;
    InstallDialogs(std::move(dialogs));
    QString logDuringTheClick;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        slow.whileAsking = [&] {
            logDuringTheClick = Find<QPlainTextEdit>(live, "PortData").toPlainText();
            // Polling is switched off while the question is still open, so that no tick can start
            // between the end of the click and the closing of the window.
            Find<QCheckBox>(live, "ScanRun").setChecked(false);
        };
        Find<QCheckBox>(live, "ScanRun").setChecked(true);
        // Three silent reads of 2 s and the question: the 2.5 s ticks fall inside.
        QTest::mouseClick(&Find<QLineEdit>(live, "Uout"), Qt::LeftButton);
        live.reject();
    });
    session.Press("CallTAREN");
    // The dialogs are removed before the test ends, because their callback refers to the window
    // and to local variables that do not outlive it.
    InstallDialogs(nullptr);

    EXPECT_EQ(logDuringTheClick, "PortData") << "no tick ran during the click";
    // The first block read of a tick starts at register 1. Its absence from the traffic confirms
    // what the log shows: no poll was even sent.
    EXPECT_EQ(session.sim.Received().find(RequestFrame(HOLDING_REG_READ, 1, 5)), std::string::npos);
}

// Set-points typed or chosen with the slider, in one stabilisation mode.
struct SetPointCase {
    // The text is entered with a decimal comma, as the window shows its numbers.
    QString typed;
    // This is the raw value expected in register 5, after scaling and limiting.
    std::int32_t sent;
    // A value within the limits stays as it was typed, such as "2,5". One outside them is replaced
    // by the limit with two decimals, such as "5,00".
    QString shownAfter;
};

struct SetPointRow {
    const char* name;
    // A `--set` argument that pins the status word in register 1, which decides the stabilisation
    // mode and with it the scale of the set-point.
    const char* status;
    QString sliderAt25;
    std::vector<SetPointCase> cases;
};

struct SetPoint : ::testing::TestWithParam<SetPointRow> {};

TEST_P(SetPoint, ScalingAndLimits) {
    const SetPointRow& mode = GetParam();
    DialogsScript dialogs;
    SimSession session(QuickDial({QStringLiteral("--set"), QString::fromLatin1(mode.status)}));
    std::vector<std::pair<std::int32_t, QString>> results;
    QString slider;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        auto& taskDig = Find<QLineEdit>(live, "TaskDig");
        // No polling is started here, so the scale has to follow the status word without it.
        for (const auto& item : mode.cases) {
            taskDig.setText(item.typed);
            Find<QPushButton>(live, "TaskTrsm").click();
            // The sent value and the text are taken after every press, because the next case
            // overwrites both.
            results.emplace_back(live.LastTaskValue(), taskDig.text());
        }
        // The slider comes last because it writes its own value into TaskDig, the field the cases
        // above type into.
        Find<QSlider>(live, "TaskSet").setValue(25);
        slider = taskDig.text();
        live.reject();
    });
    session.Press("CallTAREN");

    EXPECT_TRUE(dialogs->shown.empty());
    const auto sent = session.sim.Received();
    ASSERT_EQ(results.size(), mode.cases.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto& item = mode.cases[i];
        EXPECT_EQ(results[i].first, item.sent) << item.typed.toStdString();
        EXPECT_EQ(results[i].second, item.shownAfter) << item.typed.toStdString();
        // The value the window remembers is not enough, so the write of register 5 is also looked
        // for in what the simulator received.
        EXPECT_NE(sent.find(RequestFrame(HOLDING_REG_WRITE, 5, item.sent)), std::string::npos)
            << item.typed.toStdString();
    }
    EXPECT_EQ(slider, mode.sliderAt25);
}

// In potential mode a volt is 200 units: 2,5 gives 500, and 7,5 would give 1500 but is cut to
// 1000, which is 5,00 V. In voltage mode a volt is 10 units: 12,5 gives 125, and 150 is cut to
// 1000, which is 100,00 V. Negative input becomes 0 in both. The slider at 25 gives half of the
// range, 2,50 or 50,00.
INSTANTIATE_TEST_SUITE_P(
    Modes, SetPoint,
    ::testing::ValuesIn(std::vector<SetPointRow>{
        {"potential stabilisation",
         "1=0xF130",
         "2,50",
         {{"7,5", 1000, "5,00"}, {"2,5", 500, "2,5"}, {"2,30", 460, "2,30"}, {"-1", 0, "0,00"}}},
        {"voltage stabilisation",
         "1=0xF100",
         "50,00",
         {{"150", 1000, "100,00"}, {"12,5", 125, "12,5"}, {"-0,5", 0, "0,00"}}},
    }),
    RowName{});

TEST(LiveWindow, TheStatusClickRaisesTheReferenceElectrodeAlarm) {
    struct Case {
        const char* uout;
        const char* iout;
        const char* pout;
        QString state;
    };
    // The first row raises the alarm: voltage and current are present, but the potential is zero.
    // Each later row changes one value of the first, and that alone brings back the ordinary
    // state; even -0,01 V is enough.
    const std::vector<Case> cases = {
        {"12,00", "1,50", "0,00", "Авар. Э-С"},
        {"12,00", "1,50", "-0,01", "Вкл."},
        {"0,00", "1,50", "0,00", "Вкл."},
        {"12,00", "0,00", "0,00", "Вкл."},
    };
    DialogsScript dialogs;
    SimSession session(QuickDial(PinnedStation()));
    std::vector<QString> states;
    QString door;
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        for (const auto& item : cases) {
            // The values are put into the fields because the click on StatusOut judges what the
            // screen shows. The pinned station itself holds other readings.
            Find<QLineEdit>(live, "Uout").setText(item.uout);
            Find<QLineEdit>(live, "Iout").setText(item.iout);
            Find<QLineEdit>(live, "Pout").setText(item.pout);
            QTest::mouseClick(&Find<QLineEdit>(live, "StatusOut"), Qt::LeftButton);
            states.push_back(Text(live, "StatusOut"));
        }
        door = Text(live, "DoreStatus");
        live.reject();
    });
    session.Press("CallTAREN");

    // The loop below uses one index for both lists, so a missing state must stop the test here.
    ASSERT_EQ(states.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].uout << " V, " << cases[i].iout << " A, "
                                        << cases[i].pout << " V");
        EXPECT_EQ(states[i], cases[i].state);
    }
    EXPECT_EQ(door, "Дверь закр.");
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST(LiveWindow, AValueOnScreenThatIsNotANumberStopsTheSetPoint) {
    DialogsScript dialogs;
    SimSession session(QuickDial(PinnedStation()));
    WhenShown<TCurrentStatus>([&](TCurrentStatus& live) {
        Find<QLineEdit>(live, "TaskDig").setText("abc");
        Find<QPushButton>(live, "TaskTrsm").click();
        live.reject();
    });
    session.Press("CallTAREN");

    ASSERT_EQ(dialogs->shown.size(), 1u);
    // The kind is checked because text that is not a number must be reported as an error and not
    // put as a question to repeat.
    EXPECT_EQ(dialogs->shown[0].kind, ShownBox::Kind::Error);
    EXPECT_TRUE(dialogs->shown[0].text.contains("abc"));
    // This is the start of a Modbus ASCII frame: the colon, station address 0A, function 06 for
    // writing one register, and the high byte 00 of the register number. It matches a write to any
    // register below 256, not only to the set-point.
    EXPECT_EQ(session.sim.Received().find(":0A0600"), std::string::npos) << "nothing written";
}

} // namespace
} // namespace skz
