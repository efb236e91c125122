#include "graphic/ArchiveFile.h"

#include <QFile>
#include <QFileInfo>

namespace skz::graphic {

LoadedArchive LoadArchiveFile(const QString& path, std::chrono::year_month_day today) {
    LoadedArchive loaded;
    const QFileInfo info(path);
    if (!info.exists()) {
        loaded.state = FileState::Missing;
        return loaded;
    }
    if (info.size() > LARGEST_ARCHIVE_FILE) {
        loaded.state = FileState::TooLarge;
        return loaded;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        loaded.state = FileState::Unreadable;
        return loaded;
    }
    // The file may grow between the size check and the read; what is read stays bounded.
    const QByteArray text = file.read(LARGEST_ARCHIVE_FILE);
    loaded.state = FileState::Read;
    loaded.series = MakeArchiveSeries(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), today);
    return loaded;
}

} // namespace skz::graphic
