#include "gui/connection/TConStatusWin.h"

#include "gui/connection/WindowSession.h"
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

// Handed between RunConnectWin and the window's timer.
QString Number;
std::int32_t ConResult = -1;

} // namespace

TConStatusWin::TConStatusWin() : ui_(std::make_unique<Ui::TConStatusWin>()) {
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
    ConResult = ConnectModem(WindowSession(), Number.toStdString());
    accept();
}

std::int32_t RunConnectWin(const QString& phoneNumber) {
    ConResult = -1;
    Number = phoneNumber;
    const bool ran = RunTellingFailure([] {
        TConStatusWin window;
        window.exec();
    });
    return ran ? ConResult : -1;
}

} // namespace skz
