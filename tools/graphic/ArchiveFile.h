#pragma once

// Reading an archive file from disk into the viewer's series.

#include "graphic/ArchiveSeries.h"

#include <QString>

namespace skz::graphic {

enum class FileState { Read, Missing, Unreadable, TooLarge };

// Far beyond any station's archive (a record line is under 200 bytes), and a bound on what
// a file chosen by mistake can take.
inline constexpr qint64 LARGEST_ARCHIVE_FILE = 256 * 1024 * 1024;

struct LoadedArchive {
    FileState state = FileState::Missing;
    ArchiveSeries series;
};

LoadedArchive LoadArchiveFile(const QString& path, std::chrono::year_month_day today);

} // namespace skz::graphic
