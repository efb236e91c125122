#pragma once

// A report's input from an archive file ("TextRes.txt"): its records with the years assigned
// as of the day it was read, and the file's SHA-256 for the report's header; and the one rule
// for the day a file was read.

#include "report/ArchiveFileBytes.h"
#include "report/ReportInput.h"

#include <QString>
#include <chrono>
#include <optional>
#include <variant>

namespace skz::report {

// Why an archive file gives no report input: the file's fault, or none when it was read
// but holds no record. Each face words it (ArchiveFileErrorText: the viewer's Russian).
struct ArchiveFileError {
    ArchiveFileFault fault = ArchiveFileFault::None;
    QString path;
    QString reason; // the system's words, for a file missing or unreadable
};

QString ArchiveFileErrorText(const ArchiveFileError& error);

// When an archive file was read: the day its records' years are counted back from, and the
// moment the read is dated at. A day the user states wins, from its first moment; else the
// file's last modification, which is the read's own while nobody has touched the file since.
// skzctl report, skzctl import and the viewer all date a file by this, so a file kept from
// another year gets the same years in each.
struct ArchiveReadTime {
    std::chrono::year_month_day day;
    qint64 secondsUtc = 0; // since the epoch
};

ArchiveReadTime ArchiveFileReadTime(const QString& path,
                                    std::optional<std::chrono::year_month_day> statedDay);

// The records' years are counted back from the day the file was read (ArchiveFileReadTime,
// with the day the user states, if any).
std::variant<ReportInput, ArchiveFileError>
ReadArchiveFileInput(const QString& path, std::optional<std::chrono::year_month_day> statedReadDay);

} // namespace skz::report
