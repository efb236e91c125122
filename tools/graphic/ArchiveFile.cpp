/*
 * Turns a path into a loaded archive: the bytes are read first, a fault while reading becomes the
 * matching state and an early return, and only bytes read without a fault are parsed into a
 * series.
 */
#include "graphic/ArchiveFile.h"

#include "report/ArchiveFileBytes.h"
#include "report/ArchiveFileInput.h"

namespace skz::graphic {

LoadedArchive LoadArchiveFile(const QString& path,
                              std::optional<std::chrono::year_month_day> statedReadDay) {
    LoadedArchive loaded;
    const report::ArchiveFileBytes read = report::ReadArchiveFileBytes(path);
    switch (read.fault) {
    case report::ArchiveFileFault::Missing:
        loaded.state = FileState::Missing;
        return loaded;
    case report::ArchiveFileFault::Unreadable:
        loaded.state = FileState::Unreadable;
        return loaded;
    case report::ArchiveFileFault::TooLarge:
        loaded.state = FileState::TooLarge;
        return loaded;
    case report::ArchiveFileFault::None:
        break;
    }
    loaded.state = FileState::Read;
    loaded.readDay = report::ArchiveFileReadTime(path, statedReadDay).day;
    // The view only borrows `read.bytes`, and the read day has to be set above because it is
    // passed on here.
    loaded.series = MakeArchiveSeries(
        std::string_view(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size())),
        loaded.readDay);
    return loaded;
}

} // namespace skz::graphic
