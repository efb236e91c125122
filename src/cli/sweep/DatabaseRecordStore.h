#pragma once

// The sweep's records into the station history (SQLite or PostgreSQL): each call's read is
// one read of the history, as skzctl archive keeps it.

#include "cli/sweep/RecordStore.h"
#include "store/DatabaseLocation.h"

namespace skz::cli {

class DatabaseRecordStore final : public RecordStore {
public:
    explicit DatabaseRecordStore(store::LocationChoice where) : where_(std::move(where)) {}

    std::unique_ptr<StoredRead> BeginRead(const StationEntry& station,
                                          const std::string& file) override;

private:
    store::LocationChoice where_;
};

} // namespace skz::cli
