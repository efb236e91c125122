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

#include <QSqlQuery>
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
    StoreError error; // UnknownStation for a station not held
};

// Reads the spans of one station after another with its statements prepared once: a
// PostgreSQL server plans each statement once, not once a station.
class ReportSpanReader {
public:
    explicit ReportSpanReader(Database& db);

    // An open end (none) takes the station's first or last record.
    ReportSpan Read(const QString& station, std::optional<std::chrono::local_seconds> from,
                    std::optional<std::chrono::local_seconds> to);

private:
    StoreError RecordsOf(const QString& station, qint64 start, qint64 end,
                         std::vector<DatedRecord>& records, std::vector<qint64>& readIds);
    StoreError PeriodsOf(const QString& station, const std::vector<qint64>& readIds,
                         std::vector<qint64>& periods);

    QSqlQuery reads_;
    QSqlQuery before_;
    QSqlQuery within_;
    QSqlQuery after_;
    QSqlQuery periods_;
    StoreError prepared_; // why a statement could not be prepared; no fault when all were
};

} // namespace skz::store
