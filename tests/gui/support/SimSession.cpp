/*
 * Puts a window under test together with a simulator: the constructor writes the preset file,
 * creates the window and shows it, and Press then works its controls by object name.
 */
#include "SimSession.h"

#include "Windows.h"

namespace skz::test {

QStringList PinnedStation() {
    QStringList pins;
    for (const char* pin : {"1=0xF130", "2=4800", "3=150", "4=120", "5=500", "31=22000", "32=1260",
                            "33=16", "34=2", "35=0"}) {
        pins << QStringLiteral("--set") << QString::fromLatin1(pin);
    }
    return pins;
}

QStringList QuickDial(const QStringList& switches) {
    return QStringList{QStringLiteral("--dial-delay-ms"), QStringLiteral("0")} + switches;
}

SimSession::SimSession(const QStringList& switches) : sim(switches) {
    // Written before the window exists, so COM1 already leads to the simulator when the window
    // starts.
    work.Write(QStringLiteral("Preset.ini"), "[PORTS]\r\nCOM1=" + sim.Link() + "\r\n");
    window = std::make_unique<TModemSetup>();
    window->show();
}

void SimSession::Press(const char* button, const QString& phoneNumber) {
    Find<QComboBox>(*window, "PhoneNum").setEditText(phoneNumber);
    Find<QPushButton>(*window, button).click();
}

} // namespace skz::test
