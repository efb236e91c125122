#pragma once

// What a report of a station over a span [from, to) needs from the history: the span's
// records with the record before it (whose hold reaches into the span) and the record after
// it (which ends the hold of the span's last record), so that the same records give the same
// figures as an archive file does; what the history knows of the station's reads; and the
// archiving periods that the reads whose records fall in the span knew.

#include "proto/archive/DatedRecord.h"
#include "store/Database.h"
#include "store/DatabaseQueries.h"
#include "store/StoreError.h"

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

namespace skz::store {

struct ReportSpan {
    std::vector<DatedRecord> records; // each once, in time order
    StationReads reads;
    // The distinct periods, in seconds, read from or written to the station with the reads
    // whose records fall in the span, ascending; empty when none of them knew it.
    std::vector<qint64> periods;
    StoreError error; // UnknownStation for a station the history does not hold
};

// An open end (none) takes the station's first or last record.
ReportSpan ReadReportSpan(Database& db, const QString& station,
                          std::optional<std::chrono::local_seconds> from,
                          std::optional<std::chrono::local_seconds> to);

} // namespace skz::store
