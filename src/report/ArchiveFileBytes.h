#pragma once

// An archive file ("TextRes.txt") read from disk, bounded, for every program that opens one:
// the viewer, the report and skzctl. Each words a failure in its own language; the system's
// reason comes with it.

#include <QByteArray>
#include <QString>

namespace skz::report {

// A station's archive is far smaller (a record line is under 200 bytes): a bound on what a
// file chosen by mistake can take.
inline constexpr qint64 LARGEST_ARCHIVE_FILE = qint64{256} * 1024 * 1024;

enum class ArchiveFileFault { None, Missing, Unreadable, TooLarge };

struct ArchiveFileBytes {
    QByteArray bytes;
    ArchiveFileFault fault = ArchiveFileFault::None;
    QString reason; // the system's words when the file is missing or unreadable
};

ArchiveFileBytes ReadArchiveFileBytes(const QString& path);

} // namespace skz::report
