// archive_through_windows PHONE: skz-remote's windows driven as the engineer drives them,
// for the Windows build under Wine against the simulator on COM1. The number is typed into
// the main window, the archive window opened, its read started, and the window closed once
// the read has finished; the question that follows is answered No. "TextRes.txt" of the
// working folder is what the read wrote. Prints the main window's title, the archive
// window's memo and every box shown; exits 0 when the read has finished.

#include "ScriptedDialogs.h"
#include "Windows.h"
#include "gui/archive/TArchRead.h"
#include "gui/connection/TModemSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <iostream>

namespace {

constexpr int READ_PATIENCE_MS = 300000;

QString Memo(QWidget& archive) {
    return skz::test::Find<QPlainTextEdit>(archive, "HistoryInf").toPlainText();
}

} // namespace

int main(int argc, char** argv) {
    using namespace skz::test;
    QApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: archive_through_windows PHONE\n";
        return 2;
    }
    DialogsScript dialogs;
    skz::TModemSetup window;
    window.show();
    std::cout << "window: " << window.windowTitle().toStdString() << std::endl;

    bool finished = false;
    QString memo;
    WhenShown<skz::TArchRead>([&](skz::TArchRead& archive) {
        Find<QPushButton>(archive, "StartRead").click();
        QElapsedTimer waited;
        waited.start();
        while (!Memo(archive).contains(QStringLiteral("Finish.")) &&
               waited.elapsed() < READ_PATIENCE_MS) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
        memo = Memo(archive);
        finished = memo.contains(QStringLiteral("Finish."));
        archive.reject();
    });
    Find<QComboBox>(window, "PhoneNum").setEditText(QString::fromLocal8Bit(argv[1]));
    Find<QPushButton>(window, "ArchStart").click();

    std::cout << memo.toStdString() << '\n';
    for (const ShownBox& box : dialogs->shown) {
        std::cout << "box: " << box.caption.toStdString() << ": " << box.text.toStdString() << '\n';
    }
    return finished ? 0 : 1;
}
