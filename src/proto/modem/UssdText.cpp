/*
 * Takes a "+CUSD:" line apart: UssdText cuts out the quoted string, SchemeAfter reads the number
 * behind it, and IsUcs2Scheme decides whether Ucs2Text must decode the string or it is returned as
 * it stands. Decoding runs from hexadecimal digits to UTF-16 code units to UTF-8. The helpers
 * report malformed input as an empty optional, so an empty but valid string stays distinct from a
 * failure.
 */
#include "proto/modem/UssdText.h"

#include <cstdint>
#include <vector>

namespace skz {

namespace {

constexpr std::string_view CUSD_LINE = "+CUSD:";
constexpr std::size_t HEX_PER_UNIT = 4;

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint16_t>> CodeUnits(std::string_view hex) {
    if (hex.size() % HEX_PER_UNIT != 0) {
        return std::nullopt;
    }
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < hex.size(); i += HEX_PER_UNIT) {
        std::uint16_t unit = 0;
        for (const char c : hex.substr(i, HEX_PER_UNIT)) {
            const auto digit = HexDigit(c);
            if (!digit) {
                return std::nullopt;
            }
            // The first digit is the most significant: "0411" gives 0x0411.
            unit = static_cast<std::uint16_t>(unit * 16 + *digit);
        }
        units.push_back(unit);
    }
    return units;
}

// The lead byte tells the sequence length and each later byte carries 6 bits: 0x0411 becomes 0xD0,
// 0x91.
void AppendUtf8(std::string& text, std::uint32_t code) {
    const auto put = [&text](std::uint32_t byte) { text.push_back(static_cast<char>(byte)); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(std::uint16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::optional<std::string> Ucs2Text(std::string_view hex) {
    const auto units = CodeUnits(hex);
    if (!units) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < units->size(); ++i) {
        const std::uint16_t unit = (*units)[i];
        // A pair is consumed whole further down, so a low surrogate met here has no high one
        // before it.
        if (IsLowSurrogate(unit)) {
            return std::nullopt;
        }
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(text, unit);
            continue;
        }
        if (i + 1 == units->size() || !IsLowSurrogate((*units)[i + 1])) {
            return std::nullopt;
        }
        const std::uint16_t low = (*units)[++i];
        // Each half carries 10 bits above the 0x10000 base: 0xD83D, 0xDE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600.
        AppendUtf8(text, 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                             (static_cast<std::uint32_t>(low) - 0xDC00));
    }
    return text;
}

// The scheme after the closing quote: ",<dcs>" with blanks allowed around the comma; none
// when the line names none.
std::optional<int> SchemeAfter(std::string_view rest) {
    const auto comma = rest.find_first_not_of(' ');
    if (comma == std::string_view::npos || rest[comma] != ',') {
        return std::nullopt;
    }
    rest.remove_prefix(comma + 1);
    // When only blanks remain, the search gives npos; min turns that into the full size, since
    // remove_prefix must not go past the end.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    int scheme = 0;
    std::size_t digits = 0;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
        scheme = scheme * 10 + (rest[digits] - '0');
        // Tested after each digit, so scheme never exceeds 2559 and a long run of digits cannot
        // overflow it.
        if (scheme > 0xFF) {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return scheme;
}

} // namespace

// For example 72 (0x48) is in the general group with character set bits 0x08, so it is UCS2; 15
// (0x0F) is in neither group and is not.
bool IsUcs2Scheme(int scheme) {
    constexpr int CHARACTER_SET = 0x0C;
    constexpr int UCS2 = 0x08;
    const bool generalGroup = (scheme & 0xC0) == 0x40;
    const bool headerGroup = (scheme & 0xF0) == 0x90;
    return scheme == 0x11 || ((generalGroup || headerGroup) && (scheme & CHARACTER_SET) == UCS2);
}

std::optional<std::string> UssdText(std::string_view line) {
    if (!line.starts_with(CUSD_LINE)) {
        return std::nullopt;
    }
    const auto open = line.find('"');
    // Searching from the end keeps quotes inside the string as part of it. If both searches meet
    // at one quote, the string was never closed.
    const auto close = line.rfind('"');
    if (open == std::string_view::npos || close == open) {
        return std::nullopt;
    }
    const std::string_view text = line.substr(open + 1, close - open - 1);
    const auto scheme = SchemeAfter(line.substr(close + 1));
    // A missing or unreadable scheme counts as plain text.
    if (scheme && IsUcs2Scheme(*scheme)) {
        return Ucs2Text(text);
    }
    return std::string(text);
}

} // namespace skz
