#pragma once

// The profiles file: sections "[name]", each with lines "key = value"; blank lines and lines
// whose first non-blank character is '#' are skipped. Keys:
//
//   band                     = ohmic | polarization | LO..HI (volts, as --band)
//   daily-out-of-band-limit  = seconds a day out of protection, at most
//   max-outages-per-quarter  = outages in a calendar quarter, at most
//   max-outage-hours         = hours one outage may last, at most
//   read-interval-days       = days between two reads, at most
//
// A value "none" leaves that rule out. A section named as a profile already known (a built-in
// one) starts from that profile and changes what it gives; any other name starts from the
// default band with no rule.

#include "analysis/fleet/FleetProfile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace skz::analysis::fleet {

struct ProfileFile {
    std::vector<FleetProfile> profiles; // `known` with the file's added or changed
    std::size_t errorLine = 0;          // counted from 1; 0 when the file can be used
    std::string error;                  // why not; empty when it can

    bool Failed() const { return !error.empty(); }
    // "line 4: ..." for a fault on a line.
    std::string ErrorText() const;
};

ProfileFile ParseProfiles(std::string_view text, std::vector<FleetProfile> known);

} // namespace skz::analysis::fleet
