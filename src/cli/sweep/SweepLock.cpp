/*
 * Works out the default lock file's path: in /run/lock where that is a directory, otherwise in the
 * temporary folder Qt reports.
 */
#include "cli/sweep/SweepLock.h"

#include <QDir>
#include <QFileInfo>

namespace skz::cli {

namespace {

constexpr const char* LOCK_NAME = "skzctl-sweep.lock";

} // namespace

std::string DefaultSweepLockPath() {
    const QString runLock = QStringLiteral("/run/lock");
    const QString folder = QFileInfo(runLock).isDir() ? runLock : QDir::tempPath();
    return QDir(folder).filePath(QString::fromLatin1(LOCK_NAME)).toStdString();
}

} // namespace skz::cli
