#pragma once

// Questions to the history at a location, each on a connection of its own that is closed
// after the answer: for a window that shows the answer and keeps no connection. A history
// that cannot be opened is the answer's error (NotOpened, with the opening's reason).

#include "store/HistoryDb.h"
#include "store/HistoryLocation.h"
#include "store/HistoryQueries.h"

namespace skz::store {

// The history at the location opened, or why not.
HistoryDb::Opened OpenHistoryAt(const LocationChoice& where);

StationList ListStationsAt(const LocationChoice& where);

StationRecords ReadStationRecordsAt(const LocationChoice& where, const QString& station,
                                    std::optional<std::chrono::local_days> from,
                                    std::optional<std::chrono::local_days> to);

} // namespace skz::store
