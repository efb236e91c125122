// The main window: its controls, the presets file, the refusals of the connection cycle,
// and the start of the graph viewer.

#include "RowName.h"
#include "ScriptedDialogs.h"
#include "SimSession.h"
#include "Windows.h"
#include "WorkFolder.h"
#include "gui/connection/TModemSetup.h"
#include "gui/connection/WindowSession.h"
#include "link/serial/DataRead.h"
#include "support/MemoryLine.h"
#include "support/ScriptedModem.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace skz {
namespace {

using namespace test;

QStringList Items(QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        items << list.itemText(i);
    }
    return items;
}

TEST(MainWindow, ControlsAsTheEngineerKnowsThem) {
    WorkFolder work;
    DialogsScript dialogs;
    TModemSetup window;
    // Children of a window that is not shown also count as invisible, so the window must be shown
    // before the check that USSD is hidden can mean anything.
    window.show();
    EXPECT_EQ(window.windowTitle(), "Подключение к БКЗ(В-ТАРЕН)");
    EXPECT_EQ(window.size(), QSize(200, 320));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the user cannot resize it";

    auto& connType = Find<QComboBox>(window, "ConnType");
    auto& speed = Find<QComboBox>(window, "ConnSpeed");
    auto& port = Find<QComboBox>(window, "PortSel");
    auto& phone = Find<QComboBox>(window, "PhoneNum");
    EXPECT_EQ(Items(connType), (QStringList{"COM port", "USB modem"}));
    EXPECT_EQ(connType.currentIndex(), 0);
    EXPECT_FALSE(connType.isEditable());
    EXPECT_EQ(Items(speed), (QStringList{"9600", "56000", "115200"}));
    EXPECT_EQ(speed.currentText(), "115200");
    EXPECT_EQ(Items(port), (QStringList{"COM1", "COM2", "COM3", "COM4", "COM7"}));
    EXPECT_EQ(port.currentText(), "COM1");
    EXPECT_TRUE(phone.isEditable());
    EXPECT_EQ(phone.toolTip(), "Номер телефона вызываемой станции");
    EXPECT_EQ(Find<QLabel>(window, "Label1").text(), "Выбор модема");

    const std::vector<std::pair<const char*, QString>> buttons = {{"CallTAREN", "Параметры"},
                                                                  {"ArchStart", "История"},
                                                                  {"GraphInd", "График"},
                                                                  {"USSD", "Состояние"},
                                                                  {"AddedSet", "Настройки"}};
    for (const auto& [name, caption] : buttons) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Find<QPushButton>(window, name).text(), caption);
    }
    EXPECT_FALSE(Find<QPushButton>(window, "USSD").isVisible());

    QStringList order;
    const QStringList named = {"CallTAREN", "ConnType", "ConnSpeed", "PhoneNum", "ArchStart",
                               "PortSel",   "GraphInd", "USSD",      "AddedSet"};
    QWidget* at = &Find<QPushButton>(window, "CallTAREN");
    // The focus chain is a ring that also passes through widgets not listed here, such as the
    // inner parts of the combo boxes. Only listed names are kept, each at its first visit, and the
    // limit of 100 steps ends the walk when a name is missing.
    for (int step = 0; step < 100 && order.size() < named.size(); ++step) {
        if (named.contains(at->objectName()) && !order.contains(at->objectName())) {
            order << at->objectName();
        }
        at = at->nextInFocusChain();
    }
    EXPECT_EQ(order, named) << "tab order";
}

TEST(MainWindow, FirstStartCreatesThePresetsAndAddsANewNumberOnClose) {
    WorkFolder work;
    DialogsScript dialogs;
    {
        // The inner block destroys the first window before the second is made, so the second can
        // know the new number only from the file.
        TModemSetup window;
        auto& phone = Find<QComboBox>(window, "PhoneNum");
        EXPECT_EQ(Items(phone), (QStringList{"0501234567"}));
        // The prompt is only the text of the edit box. It is not an entry of the list, so the
        // index is -1 although the list has a number.
        EXPECT_EQ(phone.currentText(), "Номер телефона");
        EXPECT_EQ(phone.currentIndex(), -1);
        // The file is complete while the window is still open, so it is written at the start and
        // not first on close. Its lines end in CR LF.
        EXPECT_EQ(work.Read("Preset.ini"), "[PHONE]\r\nNUMBER1=0501234567\r\nNUMBER_PHONE=1\r\n\r\n"
                                           "[USSD_PHONE]\r\nUSSD_balans=*101#\r\n");
        // Setting the edit text adds nothing to the list; the number is stored when the window
        // closes.
        phone.setEditText("0671112233");
        window.show();
        window.close();
    }
    TModemSetup again;
    // The new number comes before the older one.
    EXPECT_EQ(Items(Find<QComboBox>(again, "PhoneNum")), (QStringList{"0671112233", "0501234567"}));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST(MainWindow, USBModemIsNotSupportedAndCOMPortResetsTheChoices) {
    WorkFolder work;
    DialogsScript dialogs;
    TModemSetup window;
    auto& connType = Find<QComboBox>(window, "ConnType");
    auto& speed = Find<QComboBox>(window, "ConnSpeed");
    auto& port = Find<QComboBox>(window, "PortSel");
    // Choosing the entry from code raises the same change signal as the user does. The message
    // does not undo the choice, which stays on "USB modem".
    connType.setCurrentIndex(1);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Пока не поддерживается.");
    EXPECT_EQ(connType.currentText(), "USB modem");

    // Speed and port are moved off their defaults to 9600 and COM7, as otherwise the reset below
    // could not be seen.
    speed.setCurrentIndex(0);
    port.setCurrentIndex(4);
    connType.setCurrentIndex(0);
    EXPECT_EQ(speed.currentText(), "115200");
    EXPECT_EQ(port.currentText(), "COM1");
    // The count is still one, so going back to "COM port" shows no message of its own.
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST(MainWindow, ParametersRefusesABadNumberBeforeOpeningAnything) {
    WorkFolder work;
    DialogsScript dialogs;
    // This port keeps the name it was opened with, which lets the test show that a refused number
    // opened nothing.
    MemoryPort port{WindowSession()};
    TModemSetup window;
    // The four cases are the prompt left in the box, an empty box, a number too large for 32 bits
    // (21474836480 is ten times 2^31), and a service code with signs that are not digits.
    for (const QString& number : {QStringLiteral("Номер телефона"), QString(),
                                  QStringLiteral("21474836480"), QStringLiteral("*101#")}) {
        Find<QComboBox>(window, "PhoneNum").setEditText(number);
        Find<QPushButton>(window, "CallTAREN").click();
    }
    ASSERT_EQ(dialogs->shown.size(), 4u);
    for (const auto& box : dialogs->shown) {
        EXPECT_EQ(box.text, "Укажите номер телефона.");
    }
    EXPECT_EQ(port.line().openedName, "") << "no port was opened";
}

struct ServiceNumberRow {
    const char* name;
    const char* button;
    // True expects the refusal before any port is opened; false expects the text to reach the
    // modem unchanged.
    bool refused;
};

struct ServiceNumber : ::testing::TestWithParam<ServiceNumberRow> {};

TEST_P(ServiceNumber, IsRefusedByHistoryAndDialledAsTypedBySettings) {
    const ServiceNumberRow& row = GetParam();
    WorkFolder work;
    DialogsScript dialogs;
    MemoryPort port{WindowSession()};
    ScriptedModem modem(port.line());
    AnswerLikeAWorkingModem(modem);
    // BUSY ends the dial without a call, so the settings button can be tested without a station or
    // a settings window. The other commands keep their ordinary answers.
    modem.Answer("ATD", {"\r\nBUSY\r\n"});
    TModemSetup window;
    Find<QComboBox>(window, "PhoneNum").setEditText(QStringLiteral("*101#"));
    Find<QPushButton>(window, row.button).click();
    if (row.refused) {
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].text, "Укажите номер телефона.");
        EXPECT_EQ(port.line().openedName, "") << "no port was opened";
    } else {
        EXPECT_NE(port.line().openedName, "");
        // The star and the hash must arrive in the dial command just as they were typed.
        EXPECT_NE(port.line().Written().find("ATD*101#\r"), std::string::npos)
            << "the number is not checked";
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, ServiceNumber,
                         ::testing::ValuesIn(std::vector<ServiceNumberRow>{
                             {"history", "ArchStart", true},
                             {"settings", "AddedSet", false},
                         }),
                         RowName{});

TEST(MainWindow, APortThatWillNotOpenSaysWhichDeviceAndWhy) {
    WorkFolder work;
    DialogsScript dialogs;
    // The [PORTS] section maps a name from the list to a device, so choosing COM1 here leads to a
    // path that does not exist.
    work.Write("Preset.ini", "[PORTS]\r\nCOM1=/dev/skz-no-such-modem\r\n");
    TModemSetup window;
    Find<QComboBox>(window, "PhoneNum").setEditText("0501234567");
    Find<QPushButton>(window, "CallTAREN").click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Ошибка открытия порта.");
    // The detail has to give the real device path, since "COM1" alone would not tell the engineer
    // which entry to correct.
    EXPECT_TRUE(dialogs->shown[0].detail.contains("/dev/skz-no-such-modem"))
        << dialogs->shown[0].detail.toStdString();
    EXPECT_EQ(WindowSession().Port(), nullptr);
}

TEST(MainWindow, ABusyStationIsNotConnectedAndThePortIsClosed) {
    DialogsScript dialogs;
    SimSession session(QuickDial({QStringLiteral("--busy")}));
    session.Press("CallTAREN");
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Соединение не установлено.");
    const QString detail = dialogs->shown[0].detail;
    // The preset maps COM1 to the link of the simulator, and the message must name that link, the
    // device really used.
    EXPECT_TRUE(detail.contains(QString::fromStdString(session.sim.Link())))
        << "the device opened: " << detail.toStdString();
    EXPECT_TRUE(detail.contains("ответил «BUSY» через ")) << detail.toStdString();
    EXPECT_EQ(WindowSession().Port(), nullptr);
    const auto sent = session.sim.Received();
    // The dial is the last thing sent. A hang-up belongs only to a call that was connected, as in
    // the tests of the other windows.
    EXPECT_TRUE(sent.ends_with("ATD0501234567\r")) << "no hang-up after a failed dial";
}

TEST(MainWindow, ATraceFileThatCannotBeWrittenIsReportedOnceAndTheWorkGoesOn) {
    DialogsScript dialogs;
    SimSession session(QuickDial({QStringLiteral("--busy")}));
    // Write replaces the presets of the session, so the mapping of COM1 to the simulator has to be
    // given again beside the trace file.
    session.work.Write("Preset.ini", "[PORTS]\r\nCOM1=" + session.sim.Link() +
                                         "\r\n\r\n[TRACE]\r\nFile=/nonexistent/skz/trace.txt\r\n");
    // Two dials are needed to show that the trace failure is reported once and not again on the
    // second.
    session.Press("CallTAREN");
    session.Press("CallTAREN");
    // Three boxes are expected, two failed dials and one trace report. The wait allows for a
    // report that comes after the click has returned, and the 50 ms that follow give a surplus box
    // time to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs->shown.size() >= 3; }, 5000));
    QTest::qWait(50);
    int traceReports = 0;
    int notConnected = 0;
    // The boxes are counted by their text, so the test does not depend on the order in which they
    // came.
    for (const auto& box : dialogs->shown) {
        traceReports += box.text.contains("трассировк") ? 1 : 0;
        notConnected += box.text == "Соединение не установлено." ? 1 : 0;
        if (box.text.contains("трассировк")) {
            EXPECT_TRUE(box.detail.contains("/nonexistent/skz/trace.txt"));
        }
    }
    EXPECT_EQ(traceReports, 1);
    EXPECT_EQ(notConnected, 2) << "both dials went ahead untraced";
}

TEST(MainWindow, TheViewerStartsWithoutArgumentsInTheWorkingFolder) {
    WorkFolder work;
    DialogsScript dialogs;
    TModemSetup window;
    // PATH belongs to the whole process, so it is saved here and put back for the tests that run
    // later.
    const QByteArray path = qgetenv("PATH");

    qputenv("PATH", "/nonexistent");
    Find<QPushButton>(window, "GraphInd").click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ShownBox::Kind::Error);
    EXPECT_TRUE(dialogs->shown[0].text.contains("Graphic"));
    EXPECT_FALSE(dialogs->shown[0].detail.isEmpty()) << "the reason";
    // A failed start must not leave the main window disabled.
    EXPECT_TRUE(window.isEnabled());

    QTemporaryDir bin;
    QFile viewer(bin.filePath("Graphic"));
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.write("#!/bin/sh\necho \"$# $(pwd)\" > started\n");
    // Closing flushes the script to disk; it has to be complete, and no longer open for writing,
    // before it is run.
    viewer.close();
    viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The temporary folder comes first, so this script is found before any other program of the
    // same name.
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    Find<QPushButton>(window, "GraphInd").click();
    qputenv("PATH", path);
    // The count is still the one from the failed start, so the successful start showed no box.
    EXPECT_EQ(dialogs->shown.size(), 1u);
    // The viewer is a separate process, so its file may not exist yet or may still be empty. The
    // line end shows that the line is complete.
    EXPECT_TRUE(QTest::qWaitFor([&] { return work.Read("started").ends_with("\n"); }, 10000));
    // The 0 is the number of arguments. The canonical path is used so that a symbolic link on the
    // way to the work folder does not make the comparison fail.
    EXPECT_EQ(work.Read("started"), "0 " + QDir::current().canonicalPath().toStdString() + "\n");
}

} // namespace
} // namespace skz
