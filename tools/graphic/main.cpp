// Graphic: the graph viewer of the station's measurement archive. Started by the main
// program with no arguments in its working directory, it shows "TextRes.txt" from there;
// another archive file may be given as the one argument.

#include "graphic/window/TArchGraph.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The standard dialogs in Russian, like the rest of the window, where Qt's translations
    // are installed.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator);
    }
    const QStringList arguments = QApplication::arguments();
    skz::graphic::TArchGraph window(arguments.size() > 1 ? arguments.at(1)
                                                         : QStringLiteral("TextRes.txt"));
    window.show();
    return QApplication::exec();
}
