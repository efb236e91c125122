#pragma once

// Where the sweep puts the archive records its calls bring: the station history. Each call
// that reads an archive gets a read of its own; its records go in as they arrive, are
// committed at least once a second and at the end by the history's own writer thread, and the read
// says how many were new to the history and how many it already knew.

#include "cli/sweep/StationsFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace skz::cli {

struct StoredCounts {
    std::int32_t received = 0;
    std::int32_t newRecords = 0;
    std::int32_t known = 0;
    // Records that would be dated after the day after the read: not stored.
    std::int32_t futureDated = 0;
};

class StoredRead {
public:
    virtual ~StoredRead() = default;
    // A record's line as written to "TextRes.txt", without its line end.
    virtual void Add(std::string_view fileLine) = 0;
    virtual void CountRejected(std::int32_t count) = 0;
    // Commits the rest; false when the records were not all kept.
    virtual bool Finish() = 0;
    virtual StoredCounts Counts() const = 0;
    // Why the records were not kept; empty while they are.
    virtual std::string Problem() const = 0;
};

class RecordStore {
public:
    virtual ~RecordStore() = default;
    // The read of a call to the station; `file` is its archive file.
    virtual std::unique_ptr<StoredRead> BeginRead(const StationEntry& station,
                                                  const std::string& file) = 0;
};

} // namespace skz::cli
