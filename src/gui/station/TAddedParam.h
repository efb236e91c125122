#pragma once

// The additional settings window: the station number, the station's clock and date from
// the PC, the five alarm phone numbers, the energy counter and the measured potential.

#include "link/session/StationSession.h"

#include <QDateTime>
#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class TAddedParam;
}

namespace skz {

class TAddedParam : public QDialog {
    Q_OBJECT

public:
    explicit TAddedParam(StationSession& session);
    ~TAddedParam() override;

    // Writes the ten digits of `phone` to the three registers from `firstRegister`.
    void SetPhoneNum(const QString& phone, std::int32_t firstRegister);
    // The ten characters held in the three registers from `firstRegister`; none when the
    // user gave up.
    std::optional<QString> ReadPhoneNumber(std::int32_t firstRegister);

protected:
    // Escape does nothing here: the window closes from its close button only, since
    // closing it ends the call.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RefrDataTimer();
    void NameTXtClick();
    void SetNameBtClick();
    void TimeSetClick();
    void DataSetClick();
    void PhoneClick(QLineEdit* edit, std::int32_t firstRegister);
    void PoutClick();
    void PwrCntValClick();
    void SetPwrCntClick();

    StationSession& session_;
    std::unique_ptr<Ui::TAddedParam> ui_;
    QTimer RefrData{this};
};

// The clock the settings window sets the station's time and date from: the system's, unless
// a test puts in another (an empty one brings the system's back).
using SettingsClock = std::function<QDateTime()>;
void SetSettingsClock(SettingsClock clock);

// Runs the settings window modally on `session`'s line; returns 1 when the user has closed it.
std::int32_t RunAddedWin(StationSession& session, const QString& portName);

} // namespace skz
