#pragma once

// Questions to the history at a location, each on a connection of its own that is closed
// after the answer: for a window that shows the answer and keeps no connection. A history
// that cannot be opened is the answer's error (NotOpened, with the opening's reason).

#include "store/Database.h"
#include "store/DatabaseLocation.h"
#include "store/DatabaseQueries.h"

namespace skz::store {

// The history at the location opened, or why not; `connected` as Database::Open has it.
Database::Opened OpenDatabaseAt(const LocationChoice& where,
                                const Database::Connected& connected = {});

StationList ListStationsAt(const LocationChoice& where);

StationRecords ReadStationRecordsAt(const LocationChoice& where, const QString& station,
                                    std::optional<std::chrono::local_days> from,
                                    std::optional<std::chrono::local_days> to);

} // namespace skz::store
