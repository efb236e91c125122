#pragma once

// The balance window: asks the network for the SIM card's balance with a USSD request to
// the modem (in command mode, no call up) and shows what comes back within 60 seconds.

#include "link/modem/UssdWait.h"
#include "proto/modbus/ModBusDef.h"

#include <QDialog>
#include <QTimer>
#include <memory>
#include <optional>

namespace Ui {
class TUssdReq;
}

namespace skz {

class StationSession;

class TUssdReq : public QDialog {
    Q_OBJECT

public:
    // The balance window on `session`'s open port, with the USSD code `number` in its field.
    TUssdReq(StationSession& session, const QString& number);
    ~TUssdReq() override;

    // The code of the last request the modem accepted, else the one the window opened with.
    const QString& Number() const { return number_; }

private:
    void SetReqClick();
    void UssdTmrTimer();
    void waitUssdTimer();
    // Appends what a byte of the answer adds.
    void ShowAnswerText(const UssdPiece& piece);
    void AddLine(const QString& line);

    StationSession& session_;
    QString number_;
    std::unique_ptr<Ui::TUssdReq> ui_;
    QTimer UssdTmr{this};
    QTimer waitUssd{this};
    std::int32_t WaitCnt = 0;
    std::optional<UssdWait> wait_;
};

// Runs the balance window modally for the USSD code `number`; returns the code of the last
// request the modem accepted, else `number`.
QString RunUssdWin(StationSession& session, const QString& number);

} // namespace skz
