/*
 * Reads and writes the station's settings over a call that is already up. Clicking a value field
 * reads its registers, and a button beside it checks the typed text, packs it and writes it. Each
 * exchange runs in its own request window inside a repeat rule that calls the lambda again for a
 * new attempt, so what is computed inside the lambda is fresh each time and what is computed
 * outside stays the same. Fields change only on result 1.
 */
#include "gui/station/TAddedParam.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"
#include "gui/dialogs/WindowFailure.h"
#include "gui/modbus/TMbusRequestWin.h"
#include "gui/station/RepeatRules.h"
#include "gui/widgets/KeySafety.h"
#include "gui/widgets/LocaleText.h"
#include "gui/widgets/OnClick.h"
#include "proto/station/RegisterMap.h"
#include "proto/station/SettingsRules.h"
#include "station/settings/SettingsWrites.h"
#include "ui_TAddedParam.h"

#include <QDate>
#include <QKeyEvent>
#include <QLocale>
#include <array>
#include <chrono>

namespace skz {

namespace {

using namespace std::chrono_literals;
using namespace ModBusDef;

// Shorter than a second, so punctual ticks do not skip a second on the display.
constexpr auto REFR_DATA_INTERVAL = 900ms;
constexpr std::int32_t STATION = STATION_ADDRESS;

const QString READ_NUMBER = QStringLiteral("Чтение номера");
const QString STATION_NUMBER = QStringLiteral("Номер СКЗ.");
const QString COUNTER_WRITE = QStringLiteral("Фиксация показаний счетчика");

// Empty until SetSettingsClock fills it; Now() then falls back to the system time.
SettingsClock& InstalledClock() {
    static SettingsClock clock;
    return clock;
}

QDateTime Now() {
    return InstalledClock() ? InstalledClock()() : QDateTime::currentDateTime();
}

// The box for input that cannot be sent: a question whose answer changes nothing.
void RefuseInput(const QString& caption, const QString& text) {
    UserDialogs().Ask(caption, text);
}

} // namespace

TAddedParam::TAddedParam(StationSession& session)
    : session_(session), ui_(std::make_unique<Ui::TAddedParam>()) {
    ui_->setupUi(this);
    NoDefaultButtons(*this);
    RefrData.setObjectName(QStringLiteral("RefrData"));
    RefrData.setInterval(REFR_DATA_INTERVAL);
    connect(&RefrData, &QTimer::timeout, this, &TAddedParam::RefrDataTimer);
    RefrData.start();

    connect(ui_->SetNameBt, &QPushButton::clicked, this, &TAddedParam::SetNameBtClick);
    connect(ui_->TimeSet, &QPushButton::clicked, this, &TAddedParam::TimeSetClick);
    connect(ui_->DataSet, &QPushButton::clicked, this, &TAddedParam::DataSetClick);
    connect(ui_->SetPwrCnt, &QPushButton::clicked, this, &TAddedParam::SetPwrCntClick);
    OnClick(ui_->NameTXt, [this] { NameTXtClick(); });
    OnClick(ui_->Pout, [this] { PoutClick(); });
    OnClick(ui_->PwrCntVal, [this] { PwrCntValClick(); });

    const std::pair<QLineEdit*, QPushButton*> phones[] = {
        {ui_->PhoneAlarm, ui_->SetPhone},   {ui_->PhoneAlarm1, ui_->SetPhone1},
        {ui_->PhoneAlarm2, ui_->SetPhone2}, {ui_->PhoneAlarm3, ui_->SetPhone3},
        {ui_->PhoneAlarm4, ui_->SetPhone4},
    };
    int k = 1;
    for (const auto& phone : phones) {
        QLineEdit* edit = phone.first;
        // Phones are counted from 1 in the order of the table, so PhoneAlarm is phone 1 and
        // PhoneAlarm4 is phone 5. A row must keep its place, or the number goes to another phone's
        // registers.
        const std::int32_t firstRegister = AlarmPhoneRegister(k++);
        // The pointer and the register are captured by value because both locals end with the loop
        // pass; the field's click reads and its button writes the same registers.
        OnClick(edit, [this, edit, firstRegister] { PhoneClick(edit, firstRegister); });
        connect(phone.second, &QPushButton::clicked, this,
                [this, edit, firstRegister] { SetPhoneNum(edit->text(), firstRegister); });
    }
}

TAddedParam::~TAddedParam() = default;

// Escape is swallowed here because QDialog would close the window on it; other keys keep their
// usual handling.
void TAddedParam::keyPressEvent(QKeyEvent* event) {
    if (IsEscape(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAddedParam::RefrDataTimer() {
    // The date comes from the computer's calendar, not from Now(), so an installed SettingsClock
    // does not alter it.
    ui_->TimeTxt->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) +
                          QLatin1Char(' ') + LongTimeNow());
}

void TAddedParam::NameTXtClick() {
    std::array<std::int32_t, 1> values{};
    const auto result = RepeatAskingEachFailure(READ_NUMBER, [&] {
        return RunRequestWin(session_, STATION, HOLDING_REG_READ, NAME_SKZ_REG, 1, values);
    });
    // After a failed or abandoned read the field keeps its text, and values still holds its
    // initial zero, which must not be shown as a station number.
    if (result == 1) {
        ui_->NameTXt->setText(QString::number(values[0]));
    }
}

void TAddedParam::SetNameBtClick() {
    // A number the register cannot hold is refused rather than cut to its low 16 bits.
    const auto number = StationNumberValue(ui_->NameTXt->text().toStdString());
    if (!number) {
        RefuseInput(STATION_NUMBER, QStringLiteral("Неудача. Проверте номер СКЗ."));
        return;
    }
    // Passes OnRejected::End, where the other writes in this window keep the default
    // OnRejected::Repeat.
    RepeatAskingEachFailure(
        STATION_NUMBER,
        [&] {
            const RegisterWrite write{NAME_SKZ_REG, *number};
            return WriteSettings(session_, std::span(&write, 1), RunInRequestWindow).result;
        },
        OnRejected::End);
}

void TAddedParam::TimeSetClick() {
    // The clock is read at each attempt: a repeat answered minutes later writes the time
    // of then.
    RepeatAskingEachFailure(QStringLiteral("Фиксация времени"), [this] {
        // Now() is called inside the lambda for this reason; ClockPart::Time limits this write to
        // the time, and DataSetClick sends the date separately.
        return WriteClock(session_, Now(), ClockPart::Time, RunInRequestWindow).outcome.result;
    });
}

void TAddedParam::DataSetClick() {
    // The date too is taken at each attempt: a repeat after midnight writes the new day.
    RepeatAskingEachFailure(QStringLiteral("Фиксация даты"), [this] {
        return WriteClock(session_, Now(), ClockPart::Date, RunInRequestWindow).outcome.result;
    });
}

void TAddedParam::SetPhoneNum(const QString& phone, std::int32_t firstRegister) {
    // The number is packed once, before any exchange, so each repeat sends the same words. A
    // number that cannot be packed stops here with nothing written.
    const auto words = PackPhone(phone.toStdString());
    if (!words) {
        UserDialogs().Inform(Messages::APP_CAPTION, QStringLiteral("Уточните номер телефона."));
        return;
    }
    // All three writes go out in every attempt; the number is set only when all three were
    // accepted.
    RepeatAskingEachFailure(QStringLiteral("Фиксация номера"), [&] {
        return WriteSettings(session_, PhoneWrites(firstRegister, *words), RunInRequestWindow)
            .result;
    });
}

// Gives no value when the read did not succeed, so the caller can tell that from a number that was
// read. PHONE_REGISTERS must be at least 3, as three words are unpacked.
std::optional<QString> TAddedParam::ReadPhoneNumber(std::int32_t firstRegister) {
    std::array<std::int32_t, PHONE_REGISTERS> values{};
    const auto result = RepeatAskingEachFailure(READ_NUMBER, [&] {
        return RunRequestWin(session_, STATION, HOLDING_REG_READ, firstRegister, PHONE_REGISTERS,
                             values);
    });
    if (result != 1) {
        return std::nullopt;
    }
    return QString::fromStdString(UnpackPhone(values[0], values[1], values[2]));
}

void TAddedParam::PhoneClick(QLineEdit* edit, std::int32_t firstRegister) {
    // The field is also where a new number is typed, so a click may only mean editing. The
    // question keeps a read from replacing the typed text.
    if (!UserDialogs().Ask(READ_NUMBER, QStringLiteral("Прочитать сохраненный номер?"))) {
        return;
    }
    if (const auto number = ReadPhoneNumber(firstRegister)) {
        edit->setText(*number);
    }
}

void TAddedParam::PoutClick() {
    std::array<std::int32_t, 1> values{};
    // Uses the rule that asks after three failures, unlike the other reads here, which ask after
    // each one.
    const auto result = RepeatAfterThreeFailures(QStringLiteral("Чтение потенциала Э-С."), [&] {
        return RunRequestWin(session_, STATION, HOLDING_REG_READ, INTERNAL_PROT_ES, 1, values);
    });
    if (result == 1) {
        // The sign is applied to the raw register value before it is formatted as hundredths.
        ui_->Pout->setText(Hundredths(ApplyPotentialSign(values[0])));
    }
}

void TAddedParam::PwrCntValClick() {
    std::array<std::int32_t, 2> values{};
    // Both registers come from one request starting at PWR_COUNT_L, so the two halves of the
    // counter belong to the same answer.
    const auto result = RepeatAskingEachFailure(QStringLiteral("Чтение счетчика"), [&] {
        return RunRequestWin(session_, STATION, HOLDING_REG_READ, PWR_COUNT_L, 2, values);
    });
    if (result == 1) {
        ui_->PwrCntVal->setText(QString::number(EnergyWholeKwh(values[0], values[1])));
    }
}

void TAddedParam::SetPwrCntClick() {
    // Typed in the unit it is shown in, whole kWh, with decimals allowed: the station counts
    // hundredths. A negative count would go out as 0xFFFF in both registers.
    const auto typed = ParseTypedNumber(ui_->PwrCntVal->text());
    // Two checks share one refusal: text that is not a number, and a number that TypedKwhCount
    // does not accept. In hundredths, 12.5 kWh is a count of 1250.
    const auto count = typed ? TypedKwhCount(*typed) : std::nullopt;
    if (!count) {
        RefuseInput(COUNTER_WRITE, QStringLiteral("Уточните данные ?"));
        return;
    }
    // Computed once, outside the lambda: unlike the clock, a repeated counter write must carry the
    // value the user confirmed.
    const auto writes = CounterWrites(*count);
    RepeatAskingEachFailure(
        COUNTER_WRITE, [&] { return WriteSettings(session_, writes, RunInRequestWindow).result; });
}

void SetSettingsClock(SettingsClock clock) {
    // Passing an empty clock brings the system time back.
    InstalledClock() = std::move(clock);
}

std::int32_t RunAddedWin(StationSession& session, const QString& /*portName*/) {
    // An error inside the window ends it; the caller hangs up as after a close.
    RunTellingFailure([&session] {
        TAddedParam window(session);
        window.exec();
    });
    // The result is 1 however the window ended; a failure has already been told to the user by
    // RunTellingFailure.
    return 1;
}

} // namespace skz
