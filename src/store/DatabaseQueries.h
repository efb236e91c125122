#pragma once

// What the history holds: the stations with their figures, and a station's records. A query
// that breaks off (a damaged file, a connection lost) is an error, never a shorter answer:
// the rows read before it are dropped and the error tells the fault.

#include "proto/archive/DatedRecord.h"
#include "store/Database.h"
#include "store/StoreError.h"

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
    StoreError error;
};

StationList ListStations(Database& db);

// Gives a station of the history its name (an empty text takes the name away); a station the
// history does not hold is refused (UnknownStation).
StoreError NameStation(Database& db, const QString& station, const QString& name);

struct StationRecords {
    std::vector<DatedRecord> records; // each once, in time order
    bool stationKnown = false;        // the history holds the station (with or without records)
    QString name;                     // the station's name; empty when none was given
    StoreError error;
};

// The records of a station from the start of day `from` to the end of day `to`, both
// included; an open end when not given. A station the history does not hold is no error:
// stationKnown tells it.
StationRecords ReadStationRecords(Database& db, const QString& station,
                                  std::optional<std::chrono::local_days> from = std::nullopt,
                                  std::optional<std::chrono::local_days> to = std::nullopt);

// What a report says of a station's reads: how many, the first and the last.
struct StationReads {
    QString name; // empty when none was given
    qint64 reads = 0;
    std::optional<qint64> firstRead; // seconds since 1970, UTC
    std::optional<qint64> lastRead;
    StoreError error; // UnknownStation for a station not held
};

StationReads ReadsOfStation(Database& db, const QString& station);

// The statement of ReadsOfStation, for a reader that prepares it once for many stations.
extern const QString STATION_READS_STATEMENT;
// What the prepared STATION_READS_STATEMENT gives for a station.
StationReads ReadsWith(QSqlQuery& prepared, const QString& station);

} // namespace skz::store
