#pragma once

// Reading an archive file from disk into the viewer's series.

#include "graphic/ArchiveSeries.h"

#include <QString>

namespace skz::graphic {

enum class FileState { Read, Missing, Unreadable, TooLarge };

struct LoadedArchive {
    FileState state = FileState::Missing;
    ArchiveSeries series;
};

LoadedArchive LoadArchiveFile(const QString& path, std::chrono::year_month_day today);

} // namespace skz::graphic
