#pragma once

// The balance window: asks the network for the SIM card's balance with a USSD request to
// the modem (in command mode, no call up) and shows what comes back within 60 seconds.

#include "proto/modbus/ModBusDef.h"
#include "proto/text/Utf8Bytes.h"

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui {
class TUssdReq;
}

namespace skz {

class TUssdReq : public QDialog {
    Q_OBJECT

public:
    TUssdReq();
    ~TUssdReq() override;

private:
    void SetReqClick();
    void UssdTmrTimer();
    void waitUssdTimer();
    // Adds one visible byte of the answer; a character is shown once all its bytes are in.
    void TakeAnswerByte(Byte byte);
    // Appends answer text, starting a new line once the last one is long enough.
    void ShowAnswerText(const std::string& text);
    void AddLine(const QString& line);

    std::unique_ptr<Ui::TUssdReq> ui_;
    QTimer UssdTmr{this};
    QTimer waitUssd{this};
    std::int32_t WaitCnt = 0;
    // The answer's bytes put together into characters, and the bytes on its last line.
    Utf8Bytes answerBytes_;
    std::size_t lastLineBytes_ = 0;
    bool answered_ = false;
};

// Runs the balance window modally for the USSD code `number`; returns the code of the last
// request the modem accepted, else `number`.
QString RunUssdWin(const QString& number);

} // namespace skz
