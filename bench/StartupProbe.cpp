// Start-up to a shown main window, then out: built once with the program's main window and
// once with a bare widget of the same size, so that the two can be timed against each other
// (hyperfine; see docs/performance.md).

#ifdef SKZ_PROBE_MAIN_WINDOW
#include "gui/connection/TModemSetup.h"
#endif

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
#ifdef SKZ_PROBE_MAIN_WINDOW
    skz::TModemSetup window;
#else
    QWidget window;
    window.setFixedSize(200, 320);
#endif
    window.show();
    // The first turn of the message loop after show: the window has been laid out and
    // painted.
    QTimer::singleShot(0, &application, &QApplication::quit);
    return QApplication::exec();
}
