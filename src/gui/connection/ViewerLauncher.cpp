/*
 * Finds the viewer's executable and starts it as a separate process, returning the outcome in a
 * ViewerStart that the caller can show.
 */
#include "gui/connection/ViewerLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace skz {

QString ViewerProgramName() {
#ifdef Q_OS_WIN
    return QStringLiteral("Graphic.exe");
#else
    return QStringLiteral("Graphic");
#endif
}

ViewerStart StartViewer() {
    ViewerStart start;
    const QString name = ViewerProgramName();
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    start.command = beside.isFile() && beside.isExecutable() ? beside.absoluteFilePath()
                                                             : QStandardPaths::findExecutable(name);
    // Empty means that neither place had it; the bare name then fills command so that the message
    // can still name the program.
    if (start.command.isEmpty()) {
        start.command = name;
        start.reason = QStringLiteral("программа не найдена ни рядом с skz-remote, ни в PATH");
        return start;
    }
    QProcess viewer;
    viewer.setProgram(start.command);
    viewer.setWorkingDirectory(QDir::currentPath());
    // A detached process does not depend on the local QProcess, which is destroyed on return.
    start.started = viewer.startDetached();
    if (!start.started) {
        start.reason = viewer.errorString();
    }
    return start;
}

} // namespace skz
