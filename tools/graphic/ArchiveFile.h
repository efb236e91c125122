#pragma once

// Reading an archive file from disk into the viewer's series.

#include "graphic/ArchiveSeries.h"

#include <QString>
#include <chrono>
#include <optional>

namespace skz::graphic {

enum class FileState { Read, Missing, Unreadable, TooLarge };

struct LoadedArchive {
    FileState state = FileState::Missing;
    ArchiveSeries series;
    // The day the file was read, which the records' years are counted back from; set for a
    // file read.
    std::chrono::year_month_day readDay;
};

// The years are counted back from the day the file was read: `statedReadDay` when the user
// states it, else the day of the file's last modification (report::ArchiveFileReadTime).
LoadedArchive LoadArchiveFile(const QString& path,
                              std::optional<std::chrono::year_month_day> statedReadDay);

} // namespace skz::graphic
