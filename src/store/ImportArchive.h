#pragma once

// A "TextRes.txt" stored in the history: its record lines parsed back, the years assigned
// against the day of the read, and every record stored once. The read is dated when the file
// was read, not when it is imported, and a content the station's history already holds (the
// same SHA-256) is not imported again.

#include "store/RecordWriter.h"
#include "store/StoreError.h"

#include <optional>
#include <string_view>

namespace skz::store {

// The read of the station that brought the same content before.
struct EarlierImport {
    qint64 readAt = 0; // seconds since 1970, UTC
    QString file;
};

struct ImportResult {
    ReadCounts counts;  // rejected: lines that are not record lines, times repeated
    int notRecords = 0; // of the rejected, the lines that are not record lines
    // Set when the content was imported before: nothing was added.
    std::optional<EarlierImport> already;
    StoreError error; // none when the history was kept
};

// `readAt` is when the file was read (seconds since 1970, UTC).
ImportResult ImportArchiveText(Database& db, const ReadInfo& read, qint64 readAt,
                               std::string_view text);

} // namespace skz::store
