#pragma once

// The connection window: a small borderless window with the words "Установка соединения"
// that dials the station from a one-shot timer and closes when the dialling has ended.

#include <QDialog>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

namespace Ui {
class TConStatusWin;
}

namespace skz {

class StationSession;

class TConStatusWin : public QDialog {
    Q_OBJECT

public:
    // Dials `phoneNumber` through the modem on `session`'s open port once it is up.
    TConStatusWin(StationSession& session, const QString& phoneNumber);
    ~TConStatusWin() override;

    // The dialling result as ConnectModem gives it; -1 until the dial has ended.
    std::int32_t Result() const { return result_; }

private:
    void ConTmrTimer();

    StationSession& session_;
    QString number_;
    std::int32_t result_ = -1;
    std::unique_ptr<Ui::TConStatusWin> ui_;
    QTimer ConTmr{this};
};

// Dials `phoneNumber` through the modem on the open port while the window is up: 1
// connected, 0 the call did not connect, -1 the modem did not answer (or the window failed).
std::int32_t RunConnectWin(StationSession& session, const QString& phoneNumber);

} // namespace skz
