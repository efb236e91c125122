#pragma once

// The fleet's record from the station history: each station's report analysis over one span,
// one station's records in memory at a time, judged against its profile; the lines worst
// first. The one way from the history to the fleet's figures, for every face.

#include "analysis/fleet/FleetLine.h"
#include "analysis/fleet/FleetProfile.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skz {

struct FleetStation {
    std::string phone;
    std::string name;    // used when the history has none
    std::string profile; // empty: the request's
};

struct FleetRequest {
    analysis::Time from = 0; // the span [from, to), wall clock
    analysis::Time to = 0;
    std::vector<analysis::fleet::FleetProfile> profiles;
    std::string profile = std::string(analysis::fleet::DEFAULT_PROFILE);
    // None: every station of the history.
    std::optional<std::vector<FleetStation>> stations;
    std::int64_t now = 0; // seconds since 1970, UTC: the days since a read count to it
};

struct FleetRecord {
    std::vector<analysis::fleet::FleetLine> lines; // worst first
    bool callsKept = false;                        // the history keeps a sweep queue
    bool stopped = false;                          // stopped on request: the lines incomplete
    store::StoreError error;
};

// Called before each station is read: how many are done, of how many.
using FleetProgress = std::function<void(std::size_t done, std::size_t total)>;
// Asked before each station is read, after the progress call: true stops the reading there.
using FleetStop = std::function<bool()>;

// The profile a request names that its profiles lack; empty when every one is there.
std::string UnknownProfile(const FleetRequest& request);

// The request's profiles must hold every profile it names (UnknownProfile).
FleetRecord ReadFleetRecord(store::Database& db, const FleetRequest& request,
                            const FleetProgress& progress = {}, const FleetStop& stop = {});

struct FleetLineRead {
    std::optional<analysis::fleet::FleetLine> line; // none when the history failed
    store::StoreError error;
};

// One station's line; a station the history does not hold has no record.
FleetLineRead ReadFleetLine(store::Database& db, const analysis::fleet::StationFacts& facts,
                            const analysis::fleet::FleetProfile& profile, analysis::Time from,
                            analysis::Time to, std::int64_t now);

} // namespace skz
