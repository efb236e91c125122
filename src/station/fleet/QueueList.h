#pragma once

// The stations of a sweep queue's list, in its order, with the names and fleet profiles the
// list gives them.

#include "station/fleet/FleetRecord.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <optional>
#include <string>
#include <vector>

namespace skz {

struct QueueList {
    // None when the history holds no queue of that name.
    std::optional<std::vector<FleetStation>> stations;
    store::StoreError error;
};

QueueList ReadQueueList(store::Database& db, const std::string& queue);

} // namespace skz
