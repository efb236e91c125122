/*
 * Drives a RequestRunner from a timer inside a modal dialog, so the interface stays alive during
 * an exchange. Each tick takes one step and copies progress and any fault to the form. The outcome
 * is read from the runner, not from the dialog's return code, so the window closes with accept()
 * after a failure as well.
 */
#include "gui/modbus/TMbusRequestWin.h"

#include "gui/dialogs/WindowFailure.h"
#include "gui/modbus/AnswerFaultText.h"
#include "ui_TMbusRequestWin.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace skz {

TMbusRequestWin::TMbusRequestWin(RequestRunner& runner)
    : ui_(std::make_unique<Ui::TMbusRequestWin>()), runner_(runner) {
    ui_->setupUi(this);
    PeriodTmr.setObjectName(QStringLiteral("PeriodTmr"));
    PeriodTmr.setTimerType(Qt::PreciseTimer);
    PeriodTmr.setInterval(PERIOD_TMR);
    connect(&PeriodTmr, &QTimer::timeout, this, &TMbusRequestWin::PeriodTmrTimer);
    // Started before exec(), but the ticks arrive only once the event loop runs.
    PeriodTmr.start();
}

TMbusRequestWin::~TMbusRequestWin() = default;

void TMbusRequestWin::PeriodTmrTimer() {
    // Checked before stepping: the tick on which the exchange ends still draws the bar and the
    // fault, and the window closes one tick later.
    if (runner_.Ended()) {
        PeriodTmr.stop();
        accept();
        return;
    }
    runner_.Step();
    ui_->ReqProgr->setValue(runner_.Progress());
    ShowFault();
}

void TMbusRequestWin::ShowFault() {
    if (runner_.Ended() && !runner_.Answer().Accepted()) {
        ui_->ReqFault->setText(AnswerFaultText(runner_.Answer()));
    }
}

void TMbusRequestWin::keyPressEvent(QKeyEvent* event) {
    // Escape cancels the exchange; the next tick closes the window.
    if (event->key() == Qt::Key_Escape) {
        runner_.Cancel();
        ShowFault();
    }
    // The base class is not called, because QDialog would close at once on Escape while the runner
    // may still be busy. Other keys have no effect here.
    event->accept();
}

void TMbusRequestWin::closeEvent(QCloseEvent* event) {
    // Closing from the title bar counts as Escape: the window goes at the next tick, when
    // the exchange has let go of the port.
    if (!runner_.Ended()) {
        runner_.Cancel();
        ShowFault();
        event->ignore();
        return;
    }
    event->accept();
}

void RunInRequestWindow(RequestRunner& runner) {
    if (!RunTellingFailure([&runner] {
            TMbusRequestWin window(runner);
            window.exec();
        })) {
        // After an exception no timer is left to step the runner, so it is cancelled rather than
        // left half way.
        runner.Cancel();
    }
}

ExchangeResult RunCheckedRequestWin(StationSession& session, std::int32_t device,
                                    std::int32_t functionCode, std::int32_t registerAddress,
                                    std::int32_t count, ValueArray values) {
    return RunCheckedRequest(session, device, functionCode, registerAddress, count, values,
                             RunInRequestWindow);
}

std::int32_t RunRequestWin(StationSession& session, std::int32_t device, std::int32_t functionCode,
                           std::int32_t registerAddress, std::int32_t count, ValueArray values) {
    return RunCheckedRequestWin(session, device, functionCode, registerAddress, count, values)
        .result;
}

} // namespace skz
