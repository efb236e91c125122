/*
 * Turns the text of a stations file into stations and a list of skipped lines with reasons.
 * ParseStations takes line after line, SplitCsv cuts each into fields, the first line with content
 * must pass CheckHeader, and ReadStation maps later lines onto the header's columns. The checks
 * return their complaint as text, and an empty text means success. A bad header ends the parse
 * with an error, while a bad data line costs just that line.
 */
#include "cli/sweep/StationsFile.h"

#include "cli/common/CommandLine.h"
#include "proto/text/Decimal.h"
#include "proto/text/EscapedText.h"
#include "proto/text/TextLines.h"

#include <algorithm>
#include <array>
#include <optional>

namespace skz::cli {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::uint64_t HIGHEST_SPEED = 4'000'000;
constexpr std::array COLUMNS = {std::string_view("name"),      std::string_view("phone"),
                                std::string_view("port"),      std::string_view("speed"),
                                std::string_view("collector"), std::string_view("profile")};

// Drops spaces and nothing else; a tab stays in the text and counts as content.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // At least one character is not a space here, so the search from the end finds one too. For "
    // ab " the first is at 2 and the last at 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Changes A to Z alone, whatever the locale, so the bytes of UTF-8 letters pass unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// The fields of one CSV line; none when a quote is not closed or is followed by more text.
std::optional<std::vector<std::string>> SplitCsv(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    // Each pass reads one field and stops at the comma or the end of the line. The line "a, b",7
    // in which the first field is quoted gives two fields: a, b and 7.
    while (true) {
        std::string field;
        while (at < line.size() && line[at] == ' ') {
            ++at;
        }
        if (at < line.size() && line[at] == '"') {
            ++at;
            while (true) {
                if (at >= line.size()) {
                    return std::nullopt;
                }
                if (line[at] == '"') {
                    // A doubled quote stands for one quote in the field and must be tested before
                    // the closing quote, or the field would end in its middle.
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += line[at++];
            }
            while (at < line.size() && line[at] == ' ') {
                ++at;
            }
            if (at < line.size() && line[at] != ',') {
                return std::nullopt;
            }
        } else {
            // Without a further comma the field runs to the end of the line. A quote inside an
            // unquoted field is kept as an ordinary character.
            const auto comma = std::min(line.find(',', at), line.size());
            field = Trimmed(line.substr(at, comma - at));
            at = comma;
        }
        fields.push_back(std::move(field));
        if (at >= line.size()) {
            return fields;
        }
        // A comma is always followed by another pass, so a line ending in a comma yields an empty
        // last field.
        ++at; // the comma
    }
}

// Empty text is answered here, so that optional cells may stay blank whatever IsPlainText says of
// it.
bool HasControlCharacter(std::string_view text) {
    return !text.empty() && !IsPlainText(text);
}

// The column names in lower case and in the file's order; a column's index is also the index of
// its field in each data line.
struct Header {
    std::vector<std::string> columns;

    std::optional<std::size_t> Column(std::string_view name) const {
        const auto found = std::find(columns.begin(), columns.end(), name);
        if (found == columns.end()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(found - columns.begin());
    }
};

// Fills the header and returns the reason it cannot be used. Case does not matter, so Phone is
// taken as phone, but an empty cell, such as one left by a trailing comma, is an unknown column.
std::string CheckHeader(const std::optional<std::vector<std::string>>& fields, Header& header) {
    if (!fields) {
        return "the header row has an unclosed quote";
    }
    for (const auto& field : *fields) {
        const std::string column = Lower(field);
        if (std::find(COLUMNS.begin(), COLUMNS.end(), column) == COLUMNS.end()) {
            return "unknown column " + Quoted(field) +
                   " in the header row (name, phone, port, speed, collector, profile)";
        }
        // Tested before the column is added, or each column would find itself.
        if (header.Column(column)) {
            return "column " + Quoted(column) + " appears twice in the header row";
        }
        header.columns.push_back(column);
    }
    for (const auto required : {"name", "phone"}) {
        if (!header.Column(required)) {
            return std::string("the header row has no column \"") + required + "\"";
        }
    }
    return {};
}

// The station of a data line, or the reason to skip it.
std::string ReadStation(const std::optional<std::vector<std::string>>& fields, const Header& header,
                        StationEntry& station) {
    if (!fields) {
        return "a quote is not closed, or text follows a closing quote";
    }
    // This must come before any lookup by column, because the header's indexes are used on the
    // fields unchecked. Under name,phone,port a line with just a name and a phone is skipped, even
    // though the port is optional.
    if (fields->size() != header.columns.size()) {
        return std::to_string(fields->size()) + " fields where the header has " +
               std::to_string(header.columns.size());
    }
    for (std::size_t i = 0; i < fields->size(); ++i) {
        if (HasControlCharacter((*fields)[i])) {
            return "the " + header.columns[i] + " holds a control character";
        }
    }
    // A column the header lacks and a blank cell both read as empty, so both leave the default in
    // place.
    const auto cell = [&](std::string_view column) {
        const auto index = header.Column(column);
        return index ? (*fields)[*index] : std::string();
    };
    station.name = cell("name");
    station.phone = cell("phone");
    // Pinning follows from a port in the file alone; a station that takes the default port stays
    // unpinned, even when the two are equal.
    if (const auto port = cell("port"); !port.empty()) {
        station.port = port;
        station.pinned = true;
    }
    if (const auto speed = cell("speed"); !speed.empty()) {
        station.speed = speed;
    }
    station.collector = cell("collector");
    station.profile = cell("profile");
    if (station.name.empty()) {
        return "the name is empty";
    }
    if (station.phone.empty()) {
        return "the phone is empty";
    }
    if (station.port.empty()) {
        return "no port: give one in the file or with --port";
    }
    // One test refuses both text that gives no number and the number 0. The default speed is
    // checked here too, so a bad one skips the lines that name no speed.
    if (DigitsValue(station.speed, HIGHEST_SPEED).value_or(0) == 0) {
        return "the speed " + Quoted(station.speed) + " is not a whole number of bits per second";
    }
    return {};
}

} // namespace

// Works through the text by shortening it; the defaults are copied into each station, so the
// result does not refer to the arguments.
StationsList ParseStations(std::string_view text, std::string_view defaultPort,
                           std::string_view defaultSpeed) {
    StationsList list;
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    std::optional<Header> header;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        std::string_view line = TakeLine(text);
        ++lineNumber;
        // The line has been counted already, so the numbers in messages match the file with its
        // blank and comment lines.
        if (Trimmed(line).empty() || Trimmed(line).starts_with('#')) {
            continue;
        }
        const auto fields = SplitCsv(line);
        if (!header) {
            header.emplace();
            list.error = CheckHeader(fields, *header);
            if (!list.error.empty()) {
                list.error = "line " + std::to_string(lineNumber) + ": " + list.error;
                return list;
            }
            continue;
        }
        // The values follow the order of StationEntry's fields, with the defaults at port and
        // speed; a change of that order must be made here too.
        StationEntry station{
            lineNumber, {}, {}, std::string(defaultPort), std::string(defaultSpeed), false, {}, {}};
        if (auto why = ReadStation(fields, *header, station); !why.empty()) {
            list.skipped.push_back({lineNumber, std::move(why)});
        } else {
            list.stations.push_back(std::move(station));
        }
    }
    // Reached without a header when the text is empty or holds nothing but blank and comment
    // lines.
    if (!header) {
        list.error = "no header row (name,phone[,port][,speed])";
    }
    return list;
}

} // namespace skz::cli
