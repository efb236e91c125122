/*
 * Shows a station's live values in a modal dialog fed by two routes: timer ticks read two register
 * blocks and refresh the fields these hold, while a left click on a field reads that value alone.
 * Both routes turn register words into text through the same table of edits. The control mode
 * decoded from a status word is kept in the session, from where the slider and the sending of a
 * set-point take it. While a click is being served a shared flag turns ticks away, so a poll does
 * not start in the middle of a click's sequence.
 */
#include "gui/station/TCurrentStatus.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"
#include "gui/dialogs/WindowFailure.h"
#include "gui/modbus/AnswerFaultText.h"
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

namespace {

using namespace std::chrono_literals;
using namespace ModBusDef;

// Counted from the end of the last exchange, not from its start, since PollRequest restarts the
// timer after each request.
constexpr auto SCAN_INTERVAL = 2500ms;
constexpr std::int32_t STATION = STATION_ADDRESS;

// Keeps polling ticks away while a click talks to the station or asks the user.
class ClickInProgress {
public:
    // The earlier value is kept and put back, so a guard that ends inside another one leaves the
    // flag set for the outer one.
    explicit ClickInProgress(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ClickInProgress() { flag_ = before_; }
    ClickInProgress(const ClickInProgress&) = delete;
    ClickInProgress& operator=(const ClickInProgress&) = delete;

private:
    bool& flag_;
    bool before_;
};

// A fresh palette sets no colour of its own, so with `red` false the label goes back to the colour
// it inherits.
void Colour(QLabel* label, bool red) {
    QPalette palette;
    if (red) {
        palette.setColor(QPalette::WindowText, Qt::red);
    }
    label->setPalette(palette);
}

QString FieldText(const LiveField& field, std::span<const std::int32_t> words) {
    return QString::fromStdString(LiveFieldText(field, words, DecimalSeparator()));
}

// A block read's fixed log text; when the read failed, why after it: " Problem (нет ответа) ".
QString BlockLog(std::string_view fixed, bool read, const ExchangeResult& exchange) {
    QString text = QString::fromUtf8(fixed);
    if (!read) {
        text += QStringLiteral("(%1) ").arg(AnswerFaultText(exchange.answer));
    }
    return text;
}

} // namespace

TCurrentStatus::TCurrentStatus(StationSession& session)
    : session_(session), ui_(std::make_unique<Ui::TCurrentStatus>()) {
    ui_->setupUi(this);
    // Has to follow setupUi, which creates the buttons this call looks for.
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
    // The table serves both routes: the loop below makes each edit clickable, and ShowValuesIn
    // walks it after a block read. A live value left out here would be neither read on a click nor
    // refreshed by polling.
    reads_ = {
        {ui_->Uout, LiveValue::OutputVoltage, readVoltage, voltageOk},
        {ui_->Iout, LiveValue::OutputCurrent, QStringLiteral("Чтение тока."),
         QStringLiteral(" Чтение тока. Ok.")},
        {ui_->Pout, LiveValue::Potential, QStringLiteral("Чтение потенциала Э-С."),
         QStringLiteral(" Чтение потенциала Э-С. Ok.")},
        {ui_->PoutMidl, LiveValue::PotentialMean, readValue, voltageOk},
        {ui_->PoutMax, LiveValue::PotentialMax, readValue, voltageOk},
        {ui_->PoutMin, LiveValue::PotentialMin, readValue, voltageOk},
        {ui_->Upwr, LiveValue::Mains, readVoltageShort, voltageOk},
        {ui_->AccumVoltag, LiveValue::Battery, readVoltageShort, voltageOk},
        {ui_->PwrInp, LiveValue::Energy, read, readOk},
        {ui_->TeperatureMsr, LiveValue::Temperature, read, readOk},
    };
    for (const auto& single : reads_) {
        // The handler holds its own copy of the entry, so it does not depend on where the vector
        // keeps its elements.
        OnClick(single.target, [this, single] { ReadSingleValue(single); });
    }
    OnClick(ui_->StatusOut, [this] { StatusOutClick(); });
}

// Defined here because destroying the unique_ptr needs the complete Ui type, which the header only
// declares.
TCurrentStatus::~TCurrentStatus() = default;

void TCurrentStatus::keyPressEvent(QKeyEvent* event) {
    if (IsEscape(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCurrentStatus::ScanRunChange(bool ticked) {
    // Every later start() without an argument reuses this interval. The first poll therefore comes
    // 2.5 s after the box is ticked, not at once.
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
    // Each block is one exchange: the last one's fault is the block's.
    ExchangeResult last;
    const BlockRead read = [this, &last](std::int32_t reg, std::span<std::int32_t> values) {
        last = PollRequest(reg, values);
        return last.result;
    };
    const ModuleBlock module = ReadModuleBlock(read);
    // A failed block leaves the edits with their previous values; only the log tells of the
    // failure.
    if (const auto& values = module.values) {
        ShowValuesIn(MODUL_1_STATUS, *values);
        // The block starts at MODUL_1_STATUS, so its first word is the same status word that a
        // click on StatusOut reads alone.
        ApplyStatusWord((*values)[0]);
    }
    // Must be written before the power block is read, as that read overwrites `last`.
    AppendToLog(BlockLog(module.Log(), module.values.has_value(), last));
    const PowerBlock power = ReadPowerBlock(read);
    if (const auto& values = power.values) {
        ShowValuesIn(POWER_VOLTAG, *values);
        Colour(ui_->Label5, power.MainsLow());
        ShowDoor(power.DoorOpen());
    }
    AppendToLog(BlockLog(power.Log(), power.values.has_value(), last));
    // PollRequest restarts the timer whatever the box says, so a box cleared during a request
    // takes effect only here.
    if (ui_->ScanRun->isChecked()) {
        ScanDataTmr.start();
    } else {
        ScanDataTmr.stop();
    }
}

ExchangeResult TCurrentStatus::PollRequest(std::int32_t reg, std::span<std::int32_t> values) {
    // With the timer off, a slow exchange cannot be interrupted by the next tick.
    ScanDataTmr.stop();
    const auto result =
        RunCheckedRequestWin(session_, STATION, HOLDING_REG_READ, reg, POLL_COUNT, values);
    ScanDataTmr.start();
    return result;
}

void TCurrentStatus::ReadSingleValue(const SingleRead& read) {
    ClickInProgress click(clickInProgress_);
    const LiveField& field = LiveFieldOf(read.value);
    std::array<std::int32_t, 5> values{};
    const auto result = RepeatAfterThreeFailures(read.caption, [&] {
        return RunRequestWin(session_, STATION, HOLDING_REG_READ, field.reg, field.count, values);
    });
    // Without a good answer the edit keeps its old text and nothing is logged.
    if (result != 1) {
        return;
    }
    // The buffer holds five words, so a field's count must not exceed five: first() past the end
    // is undefined.
    const auto words = std::span(values).first(static_cast<std::size_t>(field.count));
    read.target->setText(FieldText(field, words));
    AddLogLine(read.logText);
}

void TCurrentStatus::ShowValuesIn(std::int32_t firstRegister, std::span<const std::int32_t> block) {
    for (const auto& shown : reads_) {
        const LiveField& field = LiveFieldOf(shown.value);
        // A field whose registers lie outside this block gives no words and keeps its text, so the
        // table need not say which block serves which edit.
        if (const auto words = FieldWords(field, firstRegister, block)) {
            shown.target->setText(FieldText(field, *words));
        }
    }
}

void TCurrentStatus::StatusOutClick() {
    ClickInProgress click(clickInProgress_);
    // The sequence works on a local copy of the mode, which goes back to the session whatever the
    // outcome of the reads.
    std::int32_t mode = session_.ModeCntrVar();
    ReadStationStatus(StatusSteps(), mode);
    session_.NoteModeCntrVar(mode);
}

// The steps capture this window, so they must not outlive it; both callers use them up within the
// click.
StationStatusSteps TCurrentStatus::StatusSteps() {
    StationStatusSteps steps;
    steps.readStatus = [this] {
        return ReadRegister(QStringLiteral("Read value."), MODUL_1_STATUS);
    };
    steps.showStatus = [this](const StatusTexts& texts) {
        AddLogLine(QStringLiteral(" Чтение . Ok."));
        ShowStatusTexts(texts);
    };
    // The electrode is judged from the texts on screen, so the check is only as fresh as the last
    // read of those edits.
    steps.electrodeValue = [this](ElectrodeInput input) { return OnScreen(input); };
    steps.showElectrodeAlarm = [this] { ui_->StatusOut->setText(QStringLiteral("Авар. Э-С")); };
    steps.readDoor = [this] {
        return ReadRegister(QStringLiteral("Чтение статуса."), DORE_STATUS);
    };
    steps.showDoor = [this](bool open) { ShowDoor(open); };
    return steps;
}

std::optional<std::int32_t> TCurrentStatus::ReadRegister(const QString& caption, std::int32_t reg) {
    std::array<std::int32_t, 5> values{};
    const auto result = RepeatAfterThreeFailures(caption, [&] {
        return RunRequestWin(session_, STATION, HOLDING_REG_READ, reg, 1, values);
    });
    if (result != 1) {
        return std::nullopt;
    }
    return values[0];
}

std::optional<double> TCurrentStatus::OnScreen(ElectrodeInput input) {
    switch (input) {
    case ElectrodeInput::Voltage:
        return NumberIn(ui_->Uout);
    case ElectrodeInput::Current:
        return NumberIn(ui_->Iout);
    // Leaves the switch instead of returning inside it, so the function ends in a return and the
    // compiler can still warn of an unhandled enumerator.
    case ElectrodeInput::Potential:
        break;
    }
    return NumberIn(ui_->Pout);
}

void TCurrentStatus::TaskSetChange(int position) {
    // The position is converted under the mode noted last and only fills the edit. The button
    // sends what the edit holds, so a typed number counts too.
    ui_->TaskDig->setText(TwoDecimals(SliderSetPoint(position, session_.ModeCntrVar())));
}

void TCurrentStatus::TaskTrsmClick() {
    // The guard spans the whole sequence, so no tick polls between the status read and the write.
    ClickInProgress click(clickInProgress_);
    SetPointSteps steps;
    steps.status = StatusSteps();
    // Without a status word the mode decoded before stays in force.
    steps.goOnWithoutStatus = true;
    steps.typed = [this] { return NumberIn(ui_->TaskDig); };
    steps.showPoint = [this](const SetPoint& point) {
        if (point.limitedTo) {
            ui_->TaskDig->setText(TwoDecimals(*point.limitedTo));
        }
        // Recorded apart from the write's result, so a write that fails still counts as the last
        // set-point.
        taskValue_ = point.taskValue;
    };
    steps.writeTask = [this](std::int32_t taskValue) {
        std::array<std::int32_t, 5> values{};
        return RepeatAfterThreeFailures(QStringLiteral("Чтение напряжения."), [&] {
            // Loaded anew for each attempt, because the request gets the buffer writable and a
            // failed attempt may have changed it.
            values[0] = taskValue;
            return RunRequestWin(session_, STATION, HOLDING_REG_WRITE, MODUL_1_TASK, 1, values);
        });
    };
    std::int32_t mode = session_.ModeCntrVar();
    SendSetPoint(steps, mode);
    session_.NoteModeCntrVar(mode);
}

void TCurrentStatus::ApplyStatusWord(std::int32_t status) {
    // The cast keeps the low 16 bits: a word held as -1 would be decoded as 65535.
    const StatusTexts texts = DecodeStatusWord(static_cast<std::uint16_t>(status));
    ShowStatusTexts(texts);
    // A word that gives no mode leaves the one noted earlier in force.
    if (texts.modeCntrVar) {
        session_.NoteModeCntrVar(*texts.modeCntrVar);
    }
}

void TCurrentStatus::ShowStatusTexts(const StatusTexts& texts) {
    // StatusOut keeps its text when the word gives none, while the two mode edits are rewritten
    // each time.
    if (texts.statusOut) {
        ui_->StatusOut->setText(QString::fromStdString(*texts.statusOut));
    }
    ui_->StatMode->setText(QString::fromStdString(texts.statMode));
    ui_->ModeCntrl->setText(QString::fromStdString(texts.modeCntrl));
}

void TCurrentStatus::ShowDoor(bool open) {
    ui_->DoreStatus->setText(open ? QStringLiteral("Дверь ОТКР.") : QStringLiteral("Дверь закр."));
    Colour(ui_->DoreStatus, open);
}

// Starts a new log line, whereas AppendToLog extends the last one. A tick opens a line with the
// time alone, then both blocks' texts follow on it.
void TCurrentStatus::AddLogLine(const QString& text) {
    ui_->PortData->appendPlainText(LongTimeNow() + text);
}

void TCurrentStatus::AppendToLog(const QString& text) {
    // A separate cursor puts the text at the end wherever the user has left the visible one.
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

void RunScanParam(QWidget* /*owner*/, StationSession& session) {
    // Nothing carries over from an earlier window: mode 0 holds until a status word gives another.
    session.NoteModeCntrVar(0);
    TaskValue = -1;
    // An error inside the window ends it; the caller hangs up as after a close.
    RunTellingFailure([&session] {
        TCurrentStatus window(session);
        window.exec();
        // Skipped when an error leaves the window, so TaskValue then stays -1 even if a set-point
        // was sent.
        TaskValue = window.LastTaskValue();
    });
}

} // namespace skz
