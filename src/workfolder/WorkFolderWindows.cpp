#include "workfolder/WorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace skz {

namespace {

constexpr const char* WORK_FOLDER_NAME = "skz-remote";

bool SameFolder(const QString& one, const QString& other) {
    // Windows' names differ in letter case only when they name the same folder.
    return QFileInfo(one).canonicalFilePath().compare(QFileInfo(other).canonicalFilePath(),
                                                      Qt::CaseInsensitive) == 0;
}

} // namespace

void SettleWorkFolder() {
    if (!SameFolder(QDir::currentPath(), QCoreApplication::applicationDirPath())) {
        return;
    }
    // The Documents folder wherever the user has moved it (the system's known folder).
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) {
        return;
    }
    const QString folder = QDir(documents).filePath(QString::fromLatin1(WORK_FOLDER_NAME));
    // A folder that cannot be made or entered leaves the program where it is; the first file
    // it fails to write then says why.
    if (QDir().mkpath(folder)) {
        QDir::setCurrent(folder);
    }
}

} // namespace skz
