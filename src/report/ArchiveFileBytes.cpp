#include "report/ArchiveFileBytes.h"

#include <QFile>
#include <QFileInfo>

namespace skz::report {

ArchiveFileBytes ReadArchiveFileBytes(const QString& path) {
    ArchiveFileBytes read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.fault =
            QFileInfo::exists(path) ? ArchiveFileFault::Unreadable : ArchiveFileFault::Missing;
        read.reason = file.errorString();
        return read;
    }
    if (file.size() > LARGEST_ARCHIVE_FILE) {
        read.fault = ArchiveFileFault::TooLarge;
        return read;
    }
    // The file may grow between the size check and the read; what is read stays bounded.
    read.bytes = file.read(LARGEST_ARCHIVE_FILE);
    return read;
}

} // namespace skz::report
