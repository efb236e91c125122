/*
 * Sends a USSD code through the modem and collects the answer with two timers. SetReqClick checks
 * and sends the code, then creates wait_ and starts both; UssdTmr polls wait_ and shows each piece
 * of text, and waitUssd ends the wait. The send button is disabled in between, so one request runs
 * at a time.
 */
#include "gui/modem/TUssdReq.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"
#include "gui/dialogs/WindowFailure.h"
#include "gui/widgets/KeySafety.h"
#include "link/modem/ModemCntrl.h"
#include "link/modem/UssdRequest.h"
#include "ui_TUssdReq.h"

#include <QTextBlock>
#include <QTextCursor>
#include <chrono>

namespace skz {

namespace {

using namespace std::chrono_literals;

constexpr auto USSD_TMR_INTERVAL = 1ms;
constexpr auto WAIT_USSD_INTERVAL = 60s;
// The bar moves one step per this many byte ticks.
constexpr std::int32_t TICKS_PER_STEP = 1000;

// Handed in by RunUssdWin and back to it: the code of the last accepted request.
QString Number;

} // namespace

TUssdReq::TUssdReq(StationSession& session, const QString& number)
    : session_(session), number_(number), ui_(std::make_unique<Ui::TUssdReq>()) {
    ui_->setupUi(this);
    NoDefaultButtons(*this);
    ui_->NumUSSD->setText(number_);
    UssdTmr.setObjectName(QStringLiteral("UssdTmr"));
    UssdTmr.setInterval(USSD_TMR_INTERVAL);
    UssdTmr.setTimerType(Qt::PreciseTimer);
    waitUssd.setObjectName(QStringLiteral("waitUssd"));
    waitUssd.setInterval(WAIT_USSD_INTERVAL);
    waitUssd.setSingleShot(true);
    connect(&UssdTmr, &QTimer::timeout, this, &TUssdReq::UssdTmrTimer);
    connect(&waitUssd, &QTimer::timeout, this, &TUssdReq::waitUssdTimer);
    connect(ui_->SetReq, &QPushButton::clicked, this, &TUssdReq::SetReqClick);
}

TUssdReq::~TUssdReq() = default;

void TUssdReq::SetReqClick() {
    const QString code = ui_->NumUSSD->text();
    // The code is checked before the port is touched; an unusable one gives an empty result and
    // nothing is sent.
    const auto request = UssdCommand(code.toStdString());
    if (!request) {
        UserDialogs().Inform(Messages::APP_CAPTION,
                             QStringLiteral("Код запроса может содержать только цифры, «*» и "
                                            "«#», от 1 до %1 знаков.")
                                 .arg(MAX_USSD_CODE));
        return;
    }
    if (!session_.PortOpen()) {
        return;
    }
    const UssdSent sent = SendUssdRequest(session_, *request);
    if (sent == UssdSent::NoModem) {
        UserDialogs().Inform(Messages::APP_CAPTION, QStringLiteral("Проверте подключение модема."));
        return;
    }
    if (sent != UssdSent::Accepted) {
        return;
    }
    // Changed only after acceptance, so a refused code is never handed back to the caller for
    // storing.
    number_ = code;
    AddLine(QStringLiteral("ожидание ответа...  "));
    // Must follow AddLine, since it measures the line just added, on which the answer will
    // continue. The size is in UTF-8 bytes, not characters: the waiting text has 20 characters but
    // 34 bytes.
    wait_.emplace(session_, static_cast<std::size_t>(
                                ui_->USSD_Res->document()->lastBlock().text().toUtf8().size()));
    UssdTmr.start();
    waitUssd.start();
    ui_->SetReq->setEnabled(false);
    WaitCnt = 0;
}

void TUssdReq::UssdTmrTimer() {
    ++WaitCnt;
    // Integer division: ticks 0 to 999 show 0 and tick 1000 shows 1, so 60 seconds of punctual 1
    // ms ticks reach 60.
    ui_->WaitBar->setValue(WaitCnt / TICKS_PER_STEP);
    if (!session_.PortOpen() || !wait_) {
        return;
    }
    // A zero timeout keeps the poll from holding up the interface; what has not arrived is left
    // for a later tick.
    ShowAnswerText(wait_->Poll(0ms));
}

void TUssdReq::ShowAnswerText(const UssdPiece& piece) {
    if (piece.text.empty()) {
        return;
    }
    // A separate cursor at the end of the document continues the last line and leaves the user's
    // own cursor and selection alone, whereas AddLine starts a new paragraph.
    QTextCursor end(ui_->USSD_Res->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromStdString(piece.text));
    if (piece.newLine) {
        AddLine(QString::fromUtf8(USSD_NEXT_LINE_START));
    }
}

// The end of the wait is this timeout, not the arrival of text, so pieces are accepted for the
// whole interval. Both timers stop before the button is enabled for another request.
void TUssdReq::waitUssdTimer() {
    UssdTmr.stop();
    waitUssd.stop();
    ui_->SetReq->setEnabled(true);
    if (!wait_) {
        return;
    }
    // A character the wait interrupted still shows.
    ShowAnswerText(wait_->Flush());
    AddLine(QString::fromUtf8(wait_->Answer().ClosingLine()));
}

void TUssdReq::AddLine(const QString& line) {
    ui_->USSD_Res->appendPlainText(line);
}

QString RunUssdWin(StationSession& session, const QString& number) {
    // Set before the window is made, so if an exception skips the assignment after exec(), the
    // caller gets its own number back.
    Number = number;
    // An error inside the window ends it; the port is closed by the caller.
    RunTellingFailure([&session] {
        TUssdReq window(session, Number);
        window.exec();
        Number = window.Number();
    });
    return Number;
}

} // namespace skz
