#include "analysis/fleet/FleetProfile.h"

#include <algorithm>

namespace skz::analysis::fleet {

namespace {

constexpr std::int64_t SECONDS_PER_HOUR = 3600;

FleetProfile Uni11094() {
    FleetProfile profile;
    profile.name = "uni-11094";
    // UNI 11094: a structure counts as protected when it is out of protection no longer
    // than an hour a day.
    profile.source = "UNI 11094";
    profile.dailyOutOfBandLimit = SECONDS_PER_HOUR;
    return profile;
}

FleetProfile Gost34182() {
    FleetProfile profile;
    profile.name = "gost-34182";
    // GOST 34182-2017, 11.2.8: each protection unit may be off once a quarter, for at most
    // 80 hours.
    profile.source = "ГОСТ 34182-2017, п. 11.2.8";
    profile.maxOutagesPerQuarter = 1;
    profile.maxOutageSeconds = 80 * SECONDS_PER_HOUR;
    return profile;
}

FleetProfile Cfr192() {
    FleetProfile profile;
    profile.name = "cfr-192";
    // 49 CFR 192.465(b): a rectifier is inspected six times a year, at intervals of at
    // most 2 1/2 months (76 days); 192.491 keeps the records five years, which is a rule
    // of keeping, not of a span's figures.
    profile.source = "49 CFR 192.465(b), 192.491";
    profile.readIntervalDays = 76;
    return profile;
}

// Every rule of the three at once: a station that satisfies the default satisfies each.
FleetProfile Default() {
    FleetProfile profile;
    profile.name = std::string(DEFAULT_PROFILE);
    profile.source = "UNI 11094; ГОСТ 34182-2017, п. 11.2.8; 49 CFR 192.465(b)";
    profile.dailyOutOfBandLimit = Uni11094().dailyOutOfBandLimit;
    profile.maxOutagesPerQuarter = Gost34182().maxOutagesPerQuarter;
    profile.maxOutageSeconds = Gost34182().maxOutageSeconds;
    profile.readIntervalDays = Cfr192().readIntervalDays;
    return profile;
}

} // namespace

const std::vector<FleetProfile>& BuiltInProfiles() {
    static const std::vector<FleetProfile> profiles = {Uni11094(), Gost34182(), Cfr192(),
                                                       Default()};
    return profiles;
}

const FleetProfile* FindProfile(const std::vector<FleetProfile>& profiles, std::string_view name) {
    const auto found = std::find_if(profiles.begin(), profiles.end(),
                                    [name](const FleetProfile& p) { return p.name == name; });
    return found == profiles.end() ? nullptr : &*found;
}

} // namespace skz::analysis::fleet
