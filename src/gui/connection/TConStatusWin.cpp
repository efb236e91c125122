#include "gui/connection/TConStatusWin.h"

#include "gui/dialogs/WindowFailure.h"
#include "link/modem/ModemCntrl.h"
#include "ui_TConStatusWin.h"

#include <QGuiApplication>
#include <QScreen>
#include <chrono>

namespace skz {

namespace {

using namespace std::chrono_literals;

// The dial starts this long after the window has come up, so that it is on screen first.
constexpr auto CON_TMR_INTERVAL = 10ms;

// Handed from RunConnectWin to the window and back.
QString Number;
std::int32_t ConResult = -1;

} // namespace

TConStatusWin::TConStatusWin(StationSession& session, const QString& phoneNumber)
    : session_(session), number_(phoneNumber), ui_(std::make_unique<Ui::TConStatusWin>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    ConTmr.setObjectName(QStringLiteral("ConTmr"));
    ConTmr.setSingleShot(true);
    ConTmr.setInterval(CON_TMR_INTERVAL);
    connect(&ConTmr, &QTimer::timeout, this, &TConStatusWin::ConTmrTimer);
    ConTmr.start();
}

TConStatusWin::~TConStatusWin() = default;

void TConStatusWin::ConTmrTimer() {
    ConTmr.stop();
    // The dial holds the thread: paint the window once before it starts.
    repaint();
    result_ = ConnectModem(session_, number_.toStdString());
    accept();
}

std::int32_t RunConnectWin(StationSession& session, const QString& phoneNumber) {
    ConResult = -1;
    Number = phoneNumber;
    const bool ran = RunTellingFailure([&session] {
        TConStatusWin window(session, Number);
        window.exec();
        ConResult = window.Result();
    });
    return ran ? ConResult : -1;
}

} // namespace skz
