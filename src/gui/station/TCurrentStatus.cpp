#include "gui/station/TCurrentStatus.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"
#include "gui/dialogs/WindowFailure.h"
#include "gui/modbus/TMbusRequestWin.h"
#include "gui/station/RepeatRules.h"
#include "gui/widgets/KeySafety.h"
#include "gui/widgets/LocaleText.h"
#include "gui/widgets/OnClick.h"
#include "proto/station/LiveRules.h"
#include "proto/station/RegisterMap.h"
#include "ui_TCurrentStatus.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <chrono>

namespace skz {

std::int32_t TaskValue = -1;
std::int32_t ModeCntrVar = 0;

namespace {

using namespace std::chrono_literals;
using namespace ModBusDef;

constexpr auto SCAN_INTERVAL = 2500ms;
constexpr std::int32_t STATION = STATION_ADDRESS;

// Keeps polling ticks away while a click talks to the station or asks the user.
class ClickInProgress {
public:
    explicit ClickInProgress(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ClickInProgress() { flag_ = before_; }
    ClickInProgress(const ClickInProgress&) = delete;
    ClickInProgress& operator=(const ClickInProgress&) = delete;

private:
    bool& flag_;
    bool before_;
};

void Colour(QLabel* label, bool red) {
    QPalette palette;
    if (red) {
        palette.setColor(QPalette::WindowText, Qt::red);
    }
    label->setPalette(palette);
}

} // namespace

TCurrentStatus::TCurrentStatus() : ui_(std::make_unique<Ui::TCurrentStatus>()) {
    ui_->setupUi(this);
    NoDefaultButtons(*this);
    ScanDataTmr.setObjectName(QStringLiteral("ScanDataTmr"));
    connect(&ScanDataTmr, &QTimer::timeout, this, &TCurrentStatus::ScanDataTmrTimer);
    connect(ui_->ScanRun, &QCheckBox::toggled, this, &TCurrentStatus::ScanRunChange);
    connect(ui_->TaskSet, &QSlider::valueChanged, this, &TCurrentStatus::TaskSetChange);
    connect(ui_->TaskTrsm, &QPushButton::clicked, this, &TCurrentStatus::TaskTrsmClick);

    const QString readValue = QStringLiteral("Read value.");
    const QString readVoltage = QStringLiteral("Чтение напряжения.");
    const QString readVoltageShort = QStringLiteral("Чтение напр.");
    const QString read = QStringLiteral("Чтение.");
    const QString voltageOk = QStringLiteral(" Чтение напряжения. Ok.");
    const QString readOk = QStringLiteral(" Чтение . Ok.");
    const SingleRead reads[] = {
        {ui_->Uout, MODUL_1_VOLTAG, 1, readVoltage, Shown::Hundredths, voltageOk},
        {ui_->Iout, MODUL_1_CURRENT, 1, QStringLiteral("Чтение тока."), Shown::Hundredths,
         QStringLiteral(" Чтение тока. Ok.")},
        {ui_->Pout, MODUL_1_PROTECION, 1, QStringLiteral("Чтение потенциала Э-С."),
         Shown::SignedPotential, QStringLiteral(" Чтение потенциала Э-С. Ok.")},
        {ui_->PoutMidl, MEAN_POTENCIAL, 1, readValue, Shown::Hundredths, voltageOk},
        {ui_->PoutMax, MAX_POTENCIAL, 1, readValue, Shown::Hundredths, voltageOk},
        {ui_->PoutMin, MIN_POTENCIAL, 1, readValue, Shown::Hundredths, voltageOk},
        {ui_->Upwr, POWER_VOLTAG, 1, readVoltageShort, Shown::Hundredths, voltageOk},
        {ui_->AccumVoltag, ACCUM_VOLTAG, 1, readVoltageShort, Shown::Hundredths, voltageOk},
        {ui_->PwrInp, PWR_COUNT_L, 2, read, Shown::Energy, readOk},
        {ui_->TeperatureMsr, TEMPERATURE_REG, 1, read, Shown::Hundredths, readOk},
    };
    for (const auto& single : reads) {
        OnClick(single.target, [this, single] { ReadSingleValue(single); });
    }
    OnClick(ui_->StatusOut, [this] { StatusOutClick(); });
}

TCurrentStatus::~TCurrentStatus() = default;

void TCurrentStatus::keyPressEvent(QKeyEvent* event) {
    if (IsEscape(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCurrentStatus::ScanRunChange(bool ticked) {
    ScanDataTmr.setInterval(SCAN_INTERVAL);
    if (ticked) {
        ScanDataTmr.start();
    } else {
        ScanDataTmr.stop();
    }
}

void TCurrentStatus::ScanDataTmrTimer() {
    // A click's request runs, or its repeat question is open: this tick has nothing to do.
    if (clickInProgress_) {
        return;
    }
    if (ui_->ScanRun->isChecked()) {
        AddLogLine({});
    }
    const BlockRead read = [this](std::int32_t reg, std::span<std::int32_t> values) {
        return PollRequest(reg, values);
    };
    const ModuleBlock module = ReadModuleBlock(read);
    if (const auto& values = module.values) {
        ui_->Uout->setText(Hundredths((*values)[1]));
        ui_->Iout->setText(Hundredths((*values)[2]));
        ui_->Pout->setText(Hundredths(ApplyPotentialSign((*values)[3])));
        ApplyStatusWord((*values)[0]);
    }
    AppendToLog(QString::fromUtf8(module.Log()));
    const PowerBlock power = ReadPowerBlock(read);
    if (const auto& values = power.values) {
        ui_->Upwr->setText(Hundredths((*values)[0]));
        Colour(ui_->Label5, power.MainsLow());
        ui_->AccumVoltag->setText(Hundredths((*values)[1]));
        ui_->PwrInp->setText(
            QString::fromStdString(FormatEnergy((*values)[2], (*values)[3], DecimalSeparator())));
        ShowDoor(power.DoorOpen());
    }
    AppendToLog(QString::fromUtf8(power.Log()));
    if (ui_->ScanRun->isChecked()) {
        ScanDataTmr.start();
    } else {
        ScanDataTmr.stop();
    }
}

std::int32_t TCurrentStatus::PollRequest(std::int32_t reg, std::span<std::int32_t> values) {
    ScanDataTmr.stop();
    const auto result = RunRequestWin(STATION, HOLDING_REG_READ, reg, POLL_COUNT, values);
    ScanDataTmr.start();
    return result;
}

void TCurrentStatus::ReadSingleValue(const SingleRead& read) {
    ClickInProgress click(clickInProgress_);
    std::array<std::int32_t, 5> values{};
    const auto result = RepeatAfterThreeFailures(read.caption, [&] {
        return RunRequestWin(STATION, HOLDING_REG_READ, read.reg, read.count, values);
    });
    if (result != 1) {
        return;
    }
    switch (read.shown) {
    case Shown::Hundredths:
        read.target->setText(Hundredths(values[0]));
        break;
    case Shown::SignedPotential:
        read.target->setText(Hundredths(ApplyPotentialSign(values[0])));
        break;
    case Shown::Energy:
        read.target->setText(
            QString::fromStdString(FormatEnergy(values[0], values[1], DecimalSeparator())));
        break;
    }
    AddLogLine(read.logText);
}

bool TCurrentStatus::StatusOutClick() {
    ClickInProgress click(clickInProgress_);
    std::array<std::int32_t, 5> values{};
    const auto status = RepeatAfterThreeFailures(QStringLiteral("Read value."), [&] {
        return RunRequestWin(STATION, HOLDING_REG_READ, MODUL_1_STATUS, 1, values);
    });
    if (status == 1) {
        AddLogLine(QStringLiteral(" Чтение . Ok."));
        ApplyStatusWord(values[0]);
        if (ElectrodeCheckApplies(values[0], ModeCntrVar)) {
            const auto failed = ReferenceElectrodeFailed();
            if (!failed) {
                return false;
            }
            if (*failed) {
                ui_->StatusOut->setText(QStringLiteral("Авар. Э-С"));
            }
        }
    }
    const auto door = RepeatAfterThreeFailures(QStringLiteral("Чтение статуса."), [&] {
        return RunRequestWin(STATION, HOLDING_REG_READ, DORE_STATUS, 1, values);
    });
    if (door == 1) {
        ShowDoor(values[0] != 0);
    }
    return true;
}

std::optional<bool> TCurrentStatus::ReferenceElectrodeFailed() {
    // Judged from the values on screen.
    return skz::ReferenceElectrodeFailed([this](ElectrodeInput input) {
        switch (input) {
        case ElectrodeInput::Voltage:
            return NumberIn(ui_->Uout);
        case ElectrodeInput::Current:
            return NumberIn(ui_->Iout);
        case ElectrodeInput::Potential:
            break;
        }
        return NumberIn(ui_->Pout);
    });
}

void TCurrentStatus::TaskSetChange(int position) {
    ui_->TaskDig->setText(TwoDecimals(SliderSetPoint(position, ModeCntrVar)));
}

void TCurrentStatus::TaskTrsmClick() {
    ClickInProgress click(clickInProgress_);
    if (!StatusOutClick()) {
        return;
    }
    const auto typed = NumberIn(ui_->TaskDig);
    if (!typed) {
        return;
    }
    const SetPoint point = ScaleSetPoint(*typed, ModeCntrVar);
    if (point.limitedTo) {
        ui_->TaskDig->setText(TwoDecimals(*point.limitedTo));
    }
    TaskValue = point.taskValue;
    std::array<std::int32_t, 5> values{};
    RepeatAfterThreeFailures(QStringLiteral("Чтение напряжения."), [&] {
        values[0] = TaskValue;
        return RunRequestWin(STATION, HOLDING_REG_WRITE, MODUL_1_TASK, 1, values);
    });
}

void TCurrentStatus::ApplyStatusWord(std::int32_t status) {
    const StatusTexts texts = DecodeStatusWord(static_cast<std::uint16_t>(status));
    if (texts.statusOut) {
        ui_->StatusOut->setText(QString::fromStdString(*texts.statusOut));
    }
    ui_->StatMode->setText(QString::fromStdString(texts.statMode));
    ui_->ModeCntrl->setText(QString::fromStdString(texts.modeCntrl));
    if (texts.modeCntrVar) {
        ModeCntrVar = *texts.modeCntrVar;
    }
}

void TCurrentStatus::ShowDoor(bool open) {
    ui_->DoreStatus->setText(open ? QStringLiteral("Дверь ОТКР.") : QStringLiteral("Дверь закр."));
    Colour(ui_->DoreStatus, open);
}

void TCurrentStatus::AddLogLine(const QString& text) {
    ui_->PortData->appendPlainText(LongTimeNow() + text);
}

void TCurrentStatus::AppendToLog(const QString& text) {
    QTextCursor end(ui_->PortData->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

std::optional<double> TCurrentStatus::NumberIn(const QLineEdit* edit) {
    const auto value = ParseTypedNumber(edit->text());
    if (!value) {
        UserDialogs().ReportError(Messages::APP_CAPTION,
                                  QStringLiteral("«%1» не является числом.").arg(edit->text()));
    }
    return value;
}

void RunScanParam(QWidget* /*owner*/) {
    ModeCntrVar = 0;
    // An error inside the window ends it; the caller hangs up as after a close.
    RunTellingFailure([] {
        TCurrentStatus window;
        TaskValue = -1;
        window.exec();
    });
}

} // namespace skz
