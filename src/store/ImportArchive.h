#pragma once

// A "TextRes.txt" stored in the history: its record lines parsed back, the years assigned
// against the day of the read, and every record stored once.

#include "store/HistoryWriter.h"

#include <string_view>

namespace skz::store {

struct ImportResult {
    ReadCounts counts; // rejected: lines that are not record lines
    QString error;     // empty when the history was kept
};

ImportResult ImportArchiveText(HistoryDb& db, const ReadInfo& read, std::string_view text);

} // namespace skz::store
