/*
 * Answers one question per call: the location is opened, the question is passed to the matching
 * function of the queries, and the connection goes when the local `opened` does. An opening that
 * failed becomes the error inside the answer, so callers check one place only.
 */
#include "store/DatabaseAt.h"

namespace skz::store {

Database::Opened OpenDatabaseAt(const LocationChoice& where, const Database::Connected& connected) {
    // A refused choice still carries a location, by default SQLite with an empty file name, so its
    // error is checked before anything is opened or created.
    if (where.error.Failed()) {
        return {nullptr, where.error};
    }
    return Database::Open(where.location, connected);
}

StationList ListStationsAt(const LocationChoice& where) {
    const Database::Opened opened = OpenDatabaseAt(where);
    if (!opened.db) {
        return {{}, NotOpenedError(opened.error)};
    }
    return ListStations(*opened.db);
}

StationRecords ReadStationRecordsAt(const LocationChoice& where, const QString& station,
                                    std::optional<std::chrono::local_days> from,
                                    std::optional<std::chrono::local_days> to) {
    const Database::Opened opened = OpenDatabaseAt(where);
    if (!opened.db) {
        StationRecords failed;
        failed.error = NotOpenedError(opened.error);
        return failed;
    }
    return ReadStationRecords(*opened.db, station, from, to);
}

} // namespace skz::store
