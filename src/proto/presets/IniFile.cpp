/*
 * Parses INI text into a list of lines, looks up entries by section and key, and joins the list
 * into text again. Each line keeps its raw text beside the kind, name and value that ParseLine
 * found in it, so lookups use the parsed parts while Text uses the raw ones. Write builds its
 * lines as text and passes them through ParseLine too, which keeps both halves in step. Changes
 * stay in memory until Save, so a caller loads, writes and then saves.
 */
#include "proto/presets/IniFile.h"

#include "proto/presets/AsciiCase.h"
#include "proto/presets/WholeFile.h"

#include <set>
#include <stdexcept>

namespace skz {
namespace {

constexpr std::string_view LINE_END = "\r\n";
// The UTF-8 byte-order mark that editors on Windows put ahead of the first line.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// The length is given because a view built from the bare literal would end at the NUL and never
// search for it.
constexpr std::string_view LINE_BREAK_OR_NUL{"\r\n\0", 3};

bool IsBlank(char character) {
    return character == ' ' || character == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsWrappedInMatchingQuotes(std::string_view text) {
    // The size test comes first because front() needs a character, and because a lone quote would
    // otherwise match itself as a pair.
    return text.size() >= 2 && text.front() == text.back() &&
           (text.front() == '"' || text.front() == '\'');
}

std::string_view Unquoted(std::string_view text) {
    return IsWrappedInMatchingQuotes(text) ? text.substr(1, text.size() - 2) : text;
}

// Undoes in advance what ParseLine does to a value, which is to trim blanks and then strip one
// pair of quotes. A value already in quotes gets a second pair, so 'a' is stored as "'a'" and
// reads back as 'a'. A lone quote character needs none.
std::string Encoded(std::string_view value) {
    const bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                          IsWrappedInMatchingQuotes(value));
    return quote ? "\"" + std::string(value) + "\"" : std::string(value);
}

bool HoldsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(LINE_BREAK_OR_NUL) != std::string_view::npos;
}

void CheckName(std::string_view name, const std::string& what) {
    if (name.empty() || HoldsLineBreakOrNul(name) || TrimBlanks(name).size() != name.size()) {
        throw std::invalid_argument("Not a usable " + what + " name: \"" + std::string(name) +
                                    "\"");
    }
}

// A key holding "=" or beginning like a section header or a comment would read back as
// something else.
void CheckKey(std::string_view key) {
    CheckName(key, "key");
    // CheckName has already refused an empty key, so front() has a character to look at.
    if (key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        key.front() == '#') {
        throw std::invalid_argument("Not a usable key name: \"" + std::string(key) + "\"");
    }
}

void CheckValue(std::string_view key, std::string_view value) {
    if (HoldsLineBreakOrNul(value)) {
        throw std::invalid_argument("The value of \"" + std::string(key) +
                                    "\" holds a line break or NUL and cannot be stored");
    }
}

} // namespace

IniFile::Line IniFile::ParseLine(std::string_view text) {
    Line line{std::string(text), LineKind::Other, {}, {}};
    const std::string_view trimmed = TrimBlanks(text);
    // Tested ahead of the search for "=", so "[a=b]" is a header named "a=b" and not an entry.
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        line.kind = LineKind::Header;
        line.name = TrimBlanks(trimmed.substr(1, trimmed.size() - 2));
        return line;
    }
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
        return line;
    }
    // The first "=" splits the line, so "a=b=c" gives the name "a" and the value "b=c".
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return line;
    }
    const std::string_view name = TrimBlanks(trimmed.substr(0, equals));
    // A line such as "=x" has no name to be found by, so it stays Other and only its text is kept.
    if (!name.empty()) {
        line.kind = LineKind::Entry;
        line.name = name;
        line.value = Unquoted(TrimBlanks(trimmed.substr(equals + 1)));
    }
    return line;
}

IniFile IniFile::Parse(std::string_view text) {
    // Every mark goes, not only the first, so that the text written never begins with one and
    // reads back the same.
    while (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    IniFile ini;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        ini.lines_.push_back(ParseLine(text.substr(0, end)));
        if (end == std::string_view::npos) {
            break;
        }
        // CR LF is taken as one line end; counting it as two would add an empty line after every
        // line. For "a\r\nb" the end is at 1, three characters go and "b" is left.
        text.remove_prefix(text.substr(end).starts_with(LINE_END) ? end + LINE_END.size()
                                                                  : end + 1);
    }
    return ini;
}

IniFile IniFile::Load(const std::filesystem::path& file) {
    return Parse(ReadWholeFileIfPresent(file, MAX_INI_FILE_SIZE));
}

std::vector<std::size_t> IniFile::SectionEntries(std::string_view section) const {
    std::vector<std::size_t> entries;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Header) {
            // Every header decides anew, so entries of a section that occurs twice are gathered
            // from both places, and lines ahead of the first header belong to none.
            inSection = EqualsIgnoringCase(lines_[i].name, section);
        } else if (inSection && lines_[i].kind == LineKind::Entry) {
            entries.push_back(i);
        }
    }
    return entries;
}

std::optional<std::size_t> IniFile::FindEntry(std::string_view section,
                                              std::string_view key) const {
    for (const std::size_t i : SectionEntries(section)) {
        if (EqualsIgnoringCase(lines_[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// Only the first section of this name is considered. The place starts right after its header and
// moves past each entry, but not past comments or blank lines. For "[A]", "x=1", "" and "[B]" it
// ends at 2, so a new key lands above the blank line that parts the sections.
std::optional<std::size_t> IniFile::NewEntryPlace(std::string_view section) const {
    std::optional<std::size_t> place;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::Header) {
            if (place) {
                break;
            }
            inSection = EqualsIgnoringCase(line.name, section);
            if (inSection) {
                place = i + 1;
            }
        } else if (inSection && line.kind == LineKind::Entry) {
            place = i + 1;
        }
    }
    return place;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
    const auto found = FindEntry(section, key);
    if (!found) {
        return std::nullopt;
    }
    return lines_[*found].value;
}

std::vector<IniEntry> IniFile::Entries(std::string_view section) const {
    std::vector<IniEntry> entries;
    std::set<std::string> seen;
    for (const std::size_t i : SectionEntries(section)) {
        const Line& line = lines_[i];
        // Lower-cased names make "Key" and "KEY" one key, and the first one met wins, as it does
        // in FindEntry.
        if (seen.insert(AsciiLowered(line.name)).second) {
            entries.push_back({line.name, line.value});
        }
    }
    return entries;
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
    // All checks run before lines_ is touched, so a throw from them leaves the text as it was.
    CheckName(section, "section");
    CheckKey(key);
    CheckValue(key, value);
    if (const auto found = FindEntry(section, key)) {
        Line& line = lines_[*found];
        // The stored name is used instead of the caller's key, which keeps the file's spelling.
        // The line is rebuilt whole, so blanks around the "=" and any old quotes go.
        line = ParseLine(line.name + "=" + Encoded(value));
        return;
    }
    Line entry = ParseLine(std::string(key) + "=" + Encoded(value));
    if (const auto place = NewEntryPlace(section)) {
        // Inserting shifts the lines behind it, so indexes found earlier no longer hold
        // afterwards.
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*place), std::move(entry));
        return;
    }
    // The separating blank line is left out when the text is empty or already ends in a blank
    // line.
    if (!lines_.empty() && !TrimBlanks(lines_.back().text).empty()) {
        lines_.push_back(ParseLine(""));
    }
    lines_.push_back(ParseLine("[" + std::string(section) + "]"));
    lines_.push_back(std::move(entry));
}

std::string IniFile::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        // The raw text is used, not name and value, so untouched lines keep their blanks, quotes
        // and comments.
        text += line.text;
        text += LINE_END;
    }
    return text;
}

void IniFile::Save(const std::filesystem::path& file) const {
    ReplaceWholeFile(file, Text());
}

} // namespace skz
