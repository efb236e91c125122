/*
 * Answers one question per call on a connection opened for it: OpenHistoryAt yields a database or
 * a reason, and the two query functions turn a missing database into a NotOpened error or pass the
 * open one on.
 */
#include "store/HistoryAt.h"

namespace skz::store {

namespace {

StoreError NotOpened(const HistoryDb::Opened& opened) {
    return {StoreFault::NotOpened, opened.error, {}};
}

} // namespace

HistoryDb::Opened OpenHistoryAt(const LocationChoice& where) {
    if (!where.error.isEmpty()) {
        return {nullptr, where.error};
    }
    // Reached just for a location chosen without error, so a rejected address keeps its own reason
    // and opens nothing.
    return HistoryDb::Open(where.location);
}

StationList ListStationsAt(const LocationChoice& where) {
    const HistoryDb::Opened opened = OpenHistoryAt(where);
    if (!opened.db) {
        return {{}, NotOpened(opened)};
    }
    return ListStations(*opened.db);
}

StationRecords ReadStationRecordsAt(const LocationChoice& where, const QString& station,
                                    std::optional<std::chrono::local_days> from,
                                    std::optional<std::chrono::local_days> to) {
    const HistoryDb::Opened opened = OpenHistoryAt(where);
    if (!opened.db) {
        StationRecords failed;
        failed.error = NotOpened(opened);
        return failed;
    }
    return ReadStationRecords(*opened.db, station, from, to);
}

} // namespace skz::store
