#pragma once

// The band of the protective potential within which the pipe counts as protected, in
// hundredths of a volt of the magnitude the station logs, with the name printed beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz::analysis {

struct Band {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    std::string name;

    friend bool operator==(const Band&, const Band&) = default;
};

struct BandPreset {
    std::string_view key; // the name on the command line
    Band band;
};

// "с омической составляющей" 0,90…2,50 V first: a station measures with its current on.
const std::vector<BandPreset>& BandPresets();
const Band& DefaultBand();

// A preset by its key or its Russian name.
std::optional<Band> PresetBand(std::string_view name);

// "LO..HI" in volts with a dot or a comma, LO no higher than HI, both at most two decimals:
// "0.85..1.15", "0,85..1,15". A band that is no preset is named "заданный".
std::optional<Band> ParseBand(std::string_view text);

// The band a preset has, or a user-set band with that name.
Band NamedBand(std::int64_t lo, std::int64_t hi);

} // namespace skz::analysis
