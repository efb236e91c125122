#pragma once

// A report's input from an archive file ("TextRes.txt"): its records with the years assigned
// as of the day it was read, and the file's SHA-256 for the report's header.

#include "report/ArchiveFileBytes.h"
#include "report/ReportInput.h"

#include <QString>
#include <chrono>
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

// `readDate` is the day the archive was read; the year assignment counts back from it.
std::variant<ReportInput, ArchiveFileError>
ReadArchiveFileInput(const QString& path, std::chrono::year_month_day readDate);

// The day the file was last written: the day of its read when nobody has touched it since.
std::chrono::year_month_day FileWrittenDay(const QString& path);

} // namespace skz::report
