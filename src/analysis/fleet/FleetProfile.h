#pragma once

// A fleet profile: the named thresholds a station's figures over a span are judged against.
// A rule without a threshold (none) is not checked.

#include "analysis/Band.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz::analysis::fleet {

struct FleetProfile {
    std::string name;
    // The rules the thresholds come from, as an inspector cites them (the report's documents
    // name them beside the profile); empty for a profile of one's own.
    std::string source;
    Band band = DefaultBand();
    // The most time a day may be out of protection (on with the potential out of the band,
    // in alarm or off), in seconds.
    std::optional<std::int64_t> dailyOutOfBandLimit;
    // The downtime budget of a calendar quarter: how many outages, and how long one may last.
    std::optional<std::int64_t> maxOutagesPerQuarter;
    std::optional<std::int64_t> maxOutageSeconds;
    // The most days that may pass between two reads of the station.
    std::optional<std::int64_t> readIntervalDays;

    friend bool operator==(const FleetProfile&, const FleetProfile&) = default;
};

// The name of the profile taken when none is named.
inline constexpr std::string_view DEFAULT_PROFILE = "default";

// uni-11094, gost-34182, cfr-192 and default, in that order.
const std::vector<FleetProfile>& BuiltInProfiles();

// The profile of that name among `profiles`; none when there is no such profile.
const FleetProfile* FindProfile(const std::vector<FleetProfile>& profiles, std::string_view name);

} // namespace skz::analysis::fleet
