// Arbitrary bytes as a presets file. Whatever the reader makes of them must read the same after
// the text is written out and read again; a value written must read back exactly, and a write
// is refused exactly when it would split a line or could not be read back.

#include "proto/presets/AsciiCase.h"
#include "proto/presets/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using skz::IniFile;

// Enough names to reach every kind of line while keeping each run quick.
constexpr std::size_t MAX_NAMES = 16;
constexpr std::string_view LINE_BREAK_OR_NUL{"\r\n\0", 3};

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The pieces of the text between brackets, equals signs and line ends, without blanks around
// them: the section and key names the text is most likely to hold.
std::vector<std::string> CandidateNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (names.size() < MAX_NAMES) {
        const std::size_t end = text.find_first_of("[]=\r\n", start);
        std::string_view piece = text.substr(start, end - start);
        const auto first = piece.find_first_not_of(" \t");
        if (first != std::string_view::npos) {
            piece = piece.substr(first, piece.find_last_not_of(" \t") - first + 1);
            names.emplace_back(piece);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return names;
}

void CheckSameReads(const IniFile& left, const IniFile& right,
                    const std::vector<std::string>& names) {
    for (const std::string& section : names) {
        for (const std::string& key : names) {
            Check(left.Read(section, key) == right.Read(section, key));
        }
        const auto leftEntries = left.Entries(section);
        const auto rightEntries = right.Entries(section);
        Check(leftEntries.size() == rightEntries.size());
        for (std::size_t i = 0; i < leftEntries.size(); ++i) {
            Check(leftEntries[i].key == rightEntries[i].key);
            Check(leftEntries[i].value == rightEntries[i].value);
        }
    }
}

bool Storable(std::string_view section, std::string_view key, std::string_view value) {
    const auto clean = [](std::string_view text) {
        return text.find_first_of(LINE_BREAK_OR_NUL) == std::string_view::npos;
    };
    // Candidate names are never empty and hold no blank at an end, no "=" and no "[".
    return clean(section) && clean(key) && clean(value) && key.front() != ';' && key.front() != '#';
}

void CheckWrite(const IniFile& ini, const std::vector<std::string>& names, std::string_view value) {
    const std::string& section = names[0];
    const std::string& key = names[1];
    IniFile written = ini;
    try {
        written.Write(section, key, value);
    } catch (const std::invalid_argument&) {
        Check(!Storable(section, key, value));
        Check(written.Text() == ini.Text());
        return;
    }
    Check(Storable(section, key, value));
    const IniFile reread = IniFile::Parse(written.Text());
    Check(reread.Text() == written.Text());
    Check(written.Read(section, key) == value);
    Check(reread.Read(section, key) == value);
    for (const std::string& otherSection : names) {
        for (const std::string& otherKey : names) {
            if (!skz::EqualsIgnoringCase(otherSection, section) ||
                !skz::EqualsIgnoringCase(otherKey, key)) {
                Check(reread.Read(otherSection, otherKey) == ini.Read(otherSection, otherKey));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const IniFile ini = IniFile::Parse(text);
    const std::string serialised = ini.Text();
    const IniFile reread = IniFile::Parse(serialised);
    Check(reread.Text() == serialised);

    const std::vector<std::string> names = CandidateNames(text);
    CheckSameReads(ini, reread, names);
    if (names.size() >= 2) {
        // Everything after the last "=" as it stands: blanks, quotes and line breaks included.
        const auto equals = text.rfind('=');
        CheckWrite(ini, names, equals == std::string_view::npos ? "" : text.substr(equals + 1));
    }
    return 0;
}
