#pragma once

// The station history as skzctl finds it, and the day the years of a read are assigned
// against.

#include "cli/CommandLine.h"
#include "store/HistoryLocation.h"

#include <QByteArray>
#include <chrono>
#include <string>

namespace skz::cli {

// --db when given, else Database= of [HISTORY] in "Preset.ini" of the working folder, else
// the default file in the user's data folder.
store::LocationChoice HistoryLocationOf(const Invocation& invocation);

std::chrono::year_month_day Today();

// A larger file is no archive file; reading it is refused.
inline constexpr qint64 MAX_ARCHIVE_FILE = 256 * 1024 * 1024;

struct FileText {
    QByteArray bytes;
    std::string error; // empty when read
};
FileText ReadArchiveFile(const std::string& path);

// Replaces the file with `bytes` in one step; empty on success, else why not.
std::string WriteWholeFile(const std::string& path, const std::string& bytes);

} // namespace skz::cli
