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

class TConStatusWin : public QDialog {
    Q_OBJECT

public:
    TConStatusWin();
    ~TConStatusWin() override;

private:
    void ConTmrTimer();

    std::unique_ptr<Ui::TConStatusWin> ui_;
    QTimer ConTmr{this};
};

// Dials `phoneNumber` through the modem on the open port while the window is up: 1
// connected, 0 the call did not connect, -1 the modem did not answer (or the window failed).
std::int32_t RunConnectWin(const QString& phoneNumber);

} // namespace skz
