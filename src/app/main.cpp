// skz-remote: the main window, and the application's message loop until it is closed.

#include "gui/connection/TModemSetup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skz-remote"));
    skz::TModemSetup ModemSetup;
    ModemSetup.show();
    return QApplication::exec();
}
