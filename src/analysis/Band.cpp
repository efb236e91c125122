/*
 * Turns band text or a pair of limits into a Band, with one preset table behind every lookup.
 * ParseBand cuts the text at the first "..", has HundredthsOf read each side as whole hundredths,
 * and hands the pair to NamedBand, which knows a preset by its exact limits. PresetBand searches
 * the same table by key or printed name. The table is built on first use and lives until the
 * program ends, so references into it stay valid.
 */
#include "analysis/Band.h"

#include <charconv>

namespace skz::analysis {

namespace {

// Volts with at most two decimals, a dot or a comma, into hundredths.
std::optional<std::int64_t> HundredthsOf(std::string_view text) {
    const auto separator = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, separator);
    const std::string_view fraction =
        separator == std::string_view::npos ? std::string_view{} : text.substr(separator + 1);
    // Four whole digits at most keep the result within 9999.99 V, so the sums cannot overflow.
    // ".85" and "1." are refused.
    if (whole.empty() || whole.size() > 4 || fraction.size() > 2 ||
        (separator != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : whole) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    std::int64_t cents = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        // A missing decimal counts as zero: "0.9" gives 90, not 9.
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        cents = cents * 10 + (c - '0');
    }
    return value * 100 + cents;
}

} // namespace

const std::vector<BandPreset>& BandPresets() {
    static const std::vector<BandPreset> presets = {
        {"ohmic", {90, 250, "с омической составляющей"}},
        {"polarization", {85, 115, "поляризационный"}},
    };
    return presets;
}

const Band& DefaultBand() {
    // The order of the table matters: its first entry is the default.
    return BandPresets().front().band;
}

std::optional<Band> PresetBand(std::string_view name) {
    for (const auto& preset : BandPresets()) {
        if (preset.key == name || preset.band.name == name) {
            return preset.band;
        }
    }
    return std::nullopt;
}

Band NamedBand(std::int64_t lo, std::int64_t hi) {
    for (const auto& preset : BandPresets()) {
        if (preset.band.lo == lo && preset.band.hi == hi) {
            return preset.band;
        }
    }
    return {lo, hi, "заданный"};
}

std::optional<Band> ParseBand(std::string_view text) {
    const auto dots = text.find("..");
    if (dots == std::string_view::npos) {
        return std::nullopt;
    }
    const auto lo = HundredthsOf(text.substr(0, dots));
    const auto hi = HundredthsOf(text.substr(dots + 2));
    if (!lo || !hi || *lo > *hi) {
        return std::nullopt;
    }
    return NamedBand(*lo, *hi);
}

} // namespace skz::analysis
