#pragma once

// The history's read of each call in progress in a sweep, one read a call: begun with the
// call's first record, and finished once, on the worker's question before a clear or at
// the call's end. Its judgement counts this call's read alone: records that an earlier call
// of the same station stored never stand in for one of this read that was not stored.

#include "cli/sweep/RecordStore.h"
#include "cli/sweep/StationsFile.h"
#include "store/ReadTakenIn.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

class CallReads {
public:
    // The archive file of a station's calls; empty when none is kept.
    using FileOf = std::function<std::string(const StationEntry& station)>;

    CallReads(const std::vector<StationEntry>& stations, RecordStore& store, FileOf fileOf);

    // A call of the station begins.
    void Begin(std::size_t station);
    // A record of the call, as the station's archive file has it.
    void Add(std::size_t station, std::string_view fileLine);
    // The end of the call's read, which received `received` records and refused `rejected`:
    // what the history took in of it. None when the read was finished already, or the call
    // never began.
    std::optional<store::ReadTakenIn> Finish(std::size_t station, std::int32_t received,
                                             std::int32_t rejected);

private:
    const std::vector<StationEntry>& stations_;
    RecordStore& store_;
    FileOf fileOf_;
    // A call in progress, with its read once a record has come.
    std::map<std::size_t, std::unique_ptr<StoredRead>> calls_;
};

} // namespace skz::cli
