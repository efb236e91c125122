#pragma once

// What the history holds: the stations with their figures, and a station's records.

#include "proto/archive/DatedRecord.h"
#include "store/HistoryDb.h"

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

namespace skz::store {

struct StationSummary {
    QString phone;
    QString name; // empty when none was given
    qint64 records = 0;
    std::optional<std::chrono::local_seconds> firstRecord;
    std::optional<std::chrono::local_seconds> lastRecord;
    std::optional<qint64> lastRead; // seconds since 1970, UTC
};

struct StationList {
    std::vector<StationSummary> stations; // by phone number
    QString error;                        // empty on success
};

StationList ListStations(HistoryDb& db);

// Gives a station of the history its name (an empty text takes the name away). Empty on
// success, else why not; a station the history does not hold is refused.
QString NameStation(HistoryDb& db, const QString& station, const QString& name);

struct StationRecords {
    std::vector<DatedRecord> records; // each once, in time order
    QString error;                    // empty on success
};

// The records of a station from the start of day `from` to the end of day `to`, both
// included; an open end when not given.
StationRecords ReadStationRecords(HistoryDb& db, const QString& station,
                                  std::optional<std::chrono::local_days> from = std::nullopt,
                                  std::optional<std::chrono::local_days> to = std::nullopt);

} // namespace skz::store
