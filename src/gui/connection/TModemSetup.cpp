/*
 * Turns each button of the main window into a run over the shared session_. CallTAREN, ArchStart
 * and AddedSet hand their feature window to RunConnectionCycle as a callback, which runs only once
 * the call is connected; USSD opens the port without dialling, and GraphInd uses no port at all.
 * Failures to open, dial or read a file end in a box, and the main window stays usable. The phone
 * list and the USSD code are read from the preset file and written back to it.
 */
#include "gui/connection/TModemSetup.h"

#include "gui/archive/TArchRead.h"
#include "gui/connection/PortFailureText.h"
#include "gui/connection/TConStatusWin.h"
#include "gui/connection/ViewerLauncher.h"
#include "gui/connection/WindowSession.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"
#include "gui/modem/TUssdReq.h"
#include "gui/station/TAddedParam.h"
#include "gui/station/TCurrentStatus.h"
#include "gui/widgets/KeySafety.h"
#include "link/modem/ConnectionCycle.h"
#include "link/modem/ModemCntrl.h"
#include "link/serial/PortTrace.h"
#include "proto/presets/PhoneNumber.h"
#include "proto/presets/PresetFile.h"
#include "ui_TModemSetup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <exception>
#include <filesystem>

namespace skz {

namespace {

// Put into the number field as ordinary text, so currentText() returns it until the user types or
// picks a number, and TestNumber and TestNewNumbre receive it like any other entry.
const QString PHONE_PROMPT = QStringLiteral("Номер телефона");
// A position in the ConnSpeed list, not a baud rate: reordering the items in the form means
// changing this too.
constexpr int SPEED_115200 = 2;

std::filesystem::path PresetFile() {
    return std::filesystem::path(PRESET_FILE_NAME);
}

// A trace file named in "Preset.ini" that cannot be written is reported once; the work with
// the station goes on untraced. The box waits for the message loop: the report comes from
// inside a write to the port.
void ReportTraceProblem(const std::string& problem) {
    // The lambda holds its own converted copy of the text, because the `problem` reference may be
    // gone by the time the timer fires.
    QTimer::singleShot(0, qApp, [detail = QString::fromStdString(problem)] {
        UserDialogs().ReportError(Messages::APP_CAPTION,
                                  QStringLiteral("Файл трассировки не записывается, трассировка "
                                                 "остановлена."),
                                  detail);
    });
}

void ReportFileError(const std::exception& error) {
    UserDialogs().ReportError(Messages::APP_CAPTION, QString::fromLocal8Bit(error.what()));
}

} // namespace

TModemSetup::TModemSetup() : session_(WindowSession()), ui_(std::make_unique<Ui::TModemSetup>()) {
    ui_->setupUi(this);
    NoDefaultButtons(*this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // The session is a static that outlives this window, so the handler it keeps is a free
    // function that captures nothing of the window.
    session_.UseTrace({{}, ReportTraceProblem});
    // Connected after setupUi, so filling the list from the form does not run ConnTypeChange.
    connect(ui_->ConnType, &QComboBox::currentIndexChanged, this, &TModemSetup::ConnTypeChange);
    connect(ui_->CallTAREN, &QPushButton::clicked, this, &TModemSetup::CallTARENClick);
    connect(ui_->ArchStart, &QPushButton::clicked, this, &TModemSetup::ArchStartClick);
    connect(ui_->AddedSet, &QPushButton::clicked, this, &TModemSetup::AddedSetClick);
    connect(ui_->GraphInd, &QPushButton::clicked, this, &TModemSetup::GraphIndClick);
    connect(ui_->USSD, &QPushButton::clicked, this, &TModemSetup::USSDClick);
    FormCreate();
}

TModemSetup::~TModemSetup() = default;

void TModemSetup::FormCreate() {
    try {
        // The list is read whole before the first item is added; if the read throws, the field
        // stays without numbers and the window still opens.
        for (const auto& number : ReadPhoneList(PresetFile())) {
            ui_->PhoneNum->addItem(QString::fromStdString(number));
        }
    } catch (const std::exception& error) {
        ReportFileError(error);
    }
    // Adding the first item to an empty combo box selects it. The selection is cleared before the
    // prompt is set, since changing the index also rewrites the edit text.
    ui_->PhoneNum->setCurrentIndex(-1);
    ui_->PhoneNum->setEditText(PHONE_PROMPT);
}

void TModemSetup::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

// Offers the number in the field to the preset file. A write error is reported here and goes no
// further, so closeEvent still accepts the close.
void TModemSetup::FormClose() {
    try {
        TestNewNumbre(PresetFile(), ui_->PhoneNum->currentText().toStdString());
    } catch (const std::exception& error) {
        ReportFileError(error);
    }
}

void TModemSetup::ConnTypeChange(int index) {
    // Index 0 alone is handled; any other value, including -1 for no selection, leaves speed and
    // port as they were.
    if (index != 0) {
        UserDialogs().Inform(Messages::APP_CAPTION, Messages::NOT_SUPPORTED_YET);
        return;
    }
    ui_->ConnSpeed->setCurrentIndex(SPEED_115200);
    ui_->PortSel->setCurrentIndex(0);
}

void TModemSetup::CallTARENClick() {
    RunConnectionCycle(NumberCheck::Required, [this] { RunScanParam(this, session_); });
}

void TModemSetup::ArchStartClick() {
    RunConnectionCycle(NumberCheck::Required,
                       [this] { RunArchRead(this, session_, ui_->PhoneNum->currentText()); });
}

void TModemSetup::AddedSetClick() {
    // With NumberCheck::None the number is not tested beforehand, but the cycle still dials with
    // the text of the field.
    RunConnectionCycle(NumberCheck::None,
                       [this] { RunAddedWin(session_, ui_->PortSel->currentText()); });
}

void TModemSetup::USSDClick() {
    // The balance query needs the modem in command mode: no dialling.
    ConnectionCycle cycle(session_);
    if (!OpenSelectedPort(cycle)) {
        return;
    }
    // RunUssdWin returns the number it was given when no request was accepted, so the write then
    // stores the same code again. The catch sits inside the open cycle, so cycle.End() is reached
    // after a file error too.
    try {
        const QString number = QString::fromStdString(ReadUssdNumber(PresetFile()));
        const QString used = RunUssdWin(session_, number);
        WriteUssdNumber(PresetFile(), used.toStdString());
    } catch (const std::exception& error) {
        ReportFileError(error);
    }
    cycle.End();
}

void TModemSetup::GraphIndClick() {
    const ViewerStart start = StartViewer();
    if (!start.started) {
        UserDialogs().ReportError(Messages::APP_CAPTION,
                                  QStringLiteral("Не удалось запустить «%1».").arg(start.command),
                                  start.reason);
    }
}

void TModemSetup::RunConnectionCycle(NumberCheck check,
                                     const std::function<void()>& featureWindow) {
    if (check == NumberCheck::Required &&
        TestNumber(ui_->PhoneNum->currentText().toStdString()) <= 0) {
        UserDialogs().Inform(Messages::APP_CAPTION, Messages::ENTER_PHONE_NUMBER);
        return;
    }
    ConnectionCycle cycle(session_);
    if (!OpenSelectedPort(cycle)) {
        return;
    }
    // Dial gets the window's result: 1 goes on to the feature window, while 0 (no connection) and
    // -1 (no modem answer) both take the failure branch, where the number picks the detail text.
    const std::int32_t connected =
        cycle.Dial([this] { return RunConnectWin(session_, ui_->PhoneNum->currentText()); });
    if (connected <= 0) {
        UserDialogs().Inform(
            Messages::APP_CAPTION, Messages::NOT_CONNECTED,
            ConnectFailureDetail(connected, session_.LastDial(), session_.LastPortDevice()));
    } else {
        // The main window is out of the way while the feature window runs. It is restored before
        // HangUp and brought to the front after it; HangUp belongs to this branch alone, as the
        // other has no call to end, while End follows both.
        showMinimized();
        featureWindow();
        showNormal();
        cycle.HangUp();
        show();
        raise();
        activateWindow();
    }
    cycle.End();
}

// Tells the user itself when the port does not open, so callers just return on false. The speed
// travels as the text of the list item, which must therefore stay in the form cycle.Open expects.
bool TModemSetup::OpenSelectedPort(ConnectionCycle& cycle) {
    const QString speed = ui_->ConnSpeed->itemText(ui_->ConnSpeed->currentIndex());
    if (cycle.Open(ui_->PortSel->currentText().toStdString(), speed.toStdString())) {
        return true;
    }
    UserDialogs().Inform(Messages::APP_CAPTION, Messages::PORT_OPEN_ERROR,
                         PortFailureDetail(session_.LastPortOpenFailure()));
    return false;
}

} // namespace skz
