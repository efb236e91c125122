#pragma once

// Where the sweep puts the archive records its calls bring: the station history. Each call
// that reads an archive gets a read of its own; its records go in as they arrive, are
// committed at least once a second and at the end by the history's own writer thread, and the read
// says what the history took in of it.

#include "cli/sweep/StationsFile.h"
#include "store/ReadTakenIn.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace skz::cli {

class StoredRead {
public:
    virtual ~StoredRead() = default;
    // A record's line as written to "TextRes.txt", without its line end.
    virtual void Add(std::string_view fileLine) = 0;
    // Commits the rest, counting `rejected` records the read refused, and tells what the
    // history took in of the read, which received `received` records.
    virtual store::ReadTakenIn Finish(std::int32_t received, std::int32_t rejected) = 0;
};

class RecordStore {
public:
    virtual ~RecordStore() = default;
    // The read of a call to the station; `file` is its archive file.
    virtual std::unique_ptr<StoredRead> BeginRead(const StationEntry& station,
                                                  const std::string& file) = 0;
};

} // namespace skz::cli
