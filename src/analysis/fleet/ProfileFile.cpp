/*
 * Turns the text of a profiles file into a list of fleet profiles, starting from the ones the
 * caller already has. ParseProfiles goes through the text line by line: a section header picks the
 * profile, and the key lines after it change that profile through SetKey. The first fault ends the
 * parse, and the result then carries its line and reason along with the changes made before it. So
 * a caller has to look at Failed() before using the profiles.
 */
#include "analysis/fleet/ProfileFile.h"

#include "proto/text/TextLines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>

namespace skz::analysis::fleet {

namespace {

constexpr std::int64_t SECONDS_PER_HOUR = 3600;
// Enough for any threshold: a hundred years in seconds.
constexpr std::int64_t HIGHEST_VALUE = 3'155'760'000;

// SetKey handles the last of these names in its closing else, so a key added only here would be
// stored as the read interval. The "unknown key" message in ParseProfiles lists the names a second
// time.
constexpr std::array KEYS = {std::string_view("band"), std::string_view("daily-out-of-band-limit"),
                             std::string_view("max-outages-per-quarter"),
                             std::string_view("max-outage-hours"),
                             std::string_view("read-interval-days")};

// The result is a view into `text`, so it lives no longer than the caller's buffer. Text of blanks
// alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsProfileName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// A whole number from 0 to HIGHEST_VALUE.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    // from_chars reads a minus sign, so the test of the first character is what turns away "-0".
    // "12h" fails because reading stops before the end, and a number too big for 64 bits comes
    // back as a fault.
    std::int64_t value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || fault != std::errc() ||
        end != text.data() + text.size() || value > HIGHEST_VALUE) {
        return std::nullopt;
    }
    return value;
}

// Sets `key` of `profile` from `value`; the reason when the value is not one.
std::string SetKey(FleetProfile& profile, std::string_view key, std::string_view value) {
    if (key == "band") {
        // The preset names are tried first; only text that is none of them is read as LO..HI.
        auto band = PresetBand(value);
        if (!band) {
            band = ParseBand(value);
        }
        if (!band) {
            return "band needs ohmic, polarization or LO..HI in volts (0.85..1.15), not \"" +
                   std::string(value) + "\"";
        }
        profile.band = *band;
        return {};
    }
    // Stays empty for "none", which also removes a limit taken over from a known profile.
    std::optional<std::int64_t> number;
    if (value != "none") {
        number = WholeNumber(value);
        if (!number) {
            return std::string(key) + " needs a whole number or none, not \"" + std::string(value) +
                   "\"";
        }
    }
    if (key == "daily-out-of-band-limit") {
        profile.dailyOutOfBandLimit = number;
    } else if (key == "max-outages-per-quarter") {
        profile.maxOutagesPerQuarter = number;
    } else if (key == "max-outage-hours") {
        // The file gives hours, the profile keeps seconds: "2" becomes 7200. HIGHEST_VALUE keeps
        // the product near 1.1e13, far from overflowing 64 bits.
        profile.maxOutageSeconds =
            number ? std::optional(*number * SECONDS_PER_HOUR) : std::nullopt;
    } else {
        profile.readIntervalDays = number;
    }
    return {};
}

} // namespace

std::string ProfileFile::ErrorText() const {
    return errorLine == 0 ? error : "line " + std::to_string(errorLine) + ": " + error;
}

ProfileFile ParseProfiles(std::string_view text, std::vector<FleetProfile> known) {
    ProfileFile file;
    file.profiles = std::move(known);
    const auto fail = [&file](std::size_t line, std::string why) {
        file.errorLine = line;
        file.error = std::move(why);
        return file;
    };
    // An index and not a pointer, because push_back may move the profiles to new memory.
    std::optional<std::size_t> current; // index in file.profiles
    // Holds only the names met in this file, so a known profile may be changed by one section,
    // while a second section of the same name is a fault.
    std::set<std::string, std::less<>> sections;
    std::set<std::string, std::less<>> keysOfSection;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        std::string_view line = TakeLine(text);
        // Counted before blank and comment lines are skipped, so that the number matches what an
        // editor shows.
        ++lineNumber;
        line = Trimmed(line);
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        if (line.starts_with('[')) {
            if (!line.ends_with(']')) {
                return fail(lineNumber, "a section's name needs a closing ']'");
            }
            // Both brackets are present here, so the line has at least two characters and size() -
            // 2 cannot wrap. "[]" gives an empty name, which IsProfileName refuses.
            const std::string_view name = Trimmed(line.substr(1, line.size() - 2));
            if (!IsProfileName(name)) {
                return fail(lineNumber, "a profile's name is letters, digits, '-', '_' and "
                                        "'.', not \"" +
                                            std::string(name) + "\"");
            }
            if (!sections.insert(std::string(name)).second) {
                return fail(lineNumber, "profile \"" + std::string(name) + "\" is given twice");
            }
            keysOfSection.clear();
            const auto found =
                std::find_if(file.profiles.begin(), file.profiles.end(),
                             [name](const FleetProfile& p) { return p.name == name; });
            if (found == file.profiles.end()) {
                FleetProfile added;
                added.name = std::string(name);
                file.profiles.push_back(std::move(added));
                current = file.profiles.size() - 1;
            } else {
                // Apart from `source`, the known profile keeps its values until a key of this
                // section replaces them.
                found->source.clear();
                current = static_cast<std::size_t>(found - file.profiles.begin());
            }
            continue;
        }
        // Only the first '=' separates, so any later one is part of the value.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return fail(lineNumber, "neither \"[name]\" nor \"key = value\"");
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (!current) {
            return fail(lineNumber, "\"" + std::string(key) + "\" comes before any [profile]");
        }
        // Must come before SetKey, which does not detect an unknown key itself.
        if (std::find(KEYS.begin(), KEYS.end(), key) == KEYS.end()) {
            return fail(lineNumber,
                        "unknown key \"" + std::string(key) +
                            "\" (band, daily-out-of-band-limit, max-outages-per-quarter, "
                            "max-outage-hours, read-interval-days)");
        }
        if (!keysOfSection.insert(std::string(key)).second) {
            return fail(lineNumber, "\"" + std::string(key) + "\" is given twice in [" +
                                        file.profiles[*current].name + "]");
        }
        if (auto why = SetKey(file.profiles[*current], key, value); !why.empty()) {
            return fail(lineNumber, std::move(why));
        }
    }
    return file;
}

} // namespace skz::analysis::fleet
