// skz-remote: the main window, and the application's message loop until it is closed.

#include "gui/connection/TModemSetup.h"
#include "workfolder/WorkFolder.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("skz-remote"));
    skz::SettleWorkFolder();
    // Qt's own buttons and dialogs ("Да", "Нет") in Russian, like the windows, where Qt's
    // translations are installed.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }
    skz::TModemSetup ModemSetup;
    ModemSetup.show();
    return QApplication::exec();
}
