#pragma once

// The request window: a small modal window with a progress bar that runs one Modbus
// exchange with the station, step by step on its 5 ms timer, and can be cancelled with
// Escape; when the exchange fails it says why under the bar. Every exchange of the feature
// windows goes through RunRequestWin or RunCheckedRequestWin.

#include "link/modbus/MbusRequest.h"

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui {
class TMbusRequestWin;
}

namespace skz {

class TMbusRequestWin : public QDialog {
    Q_OBJECT

public:
    explicit TMbusRequestWin(RequestRunner& runner);
    ~TMbusRequestWin() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PeriodTmrTimer();
    // Once the exchange has failed, why, in ReqFault.
    void ShowFault();

    std::unique_ptr<Ui::TMbusRequestWin> ui_;
    RequestRunner& runner_;
    QTimer PeriodTmr{this};
};

// Runs a started exchange in the request window until it has ended (done, failed, or
// cancelled with Escape).
void RunInRequestWindow(RequestRunner& runner);

// One exchange on `session`'s line under the request window: 1 valid answer (reads fill
// values[0 .. count-1]), 0 answer rejected, -1 no answer, cancelled, nothing sent, or another
// request still running; with why it failed when it did.
ExchangeResult RunCheckedRequestWin(StationSession& session, std::int32_t device,
                                    std::int32_t functionCode, std::int32_t registerAddress,
                                    std::int32_t count, ValueArray values);

// RunCheckedRequestWin's result alone.
std::int32_t RunRequestWin(StationSession& session, std::int32_t device, std::int32_t functionCode,
                           std::int32_t registerAddress, std::int32_t count, ValueArray values);

} // namespace skz
