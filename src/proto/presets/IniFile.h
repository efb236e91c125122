#pragma once

// The INI text of the presets file. Section and key names match without regard to ASCII letter
// case, blanks around names and values are ignored, and a value wrapped in a pair of matching
// double or single quotes reads without them. Lines that are neither a section header nor an
// entry (comments, junk) are kept as they stand. Where a section or key occurs more than once,
// the first occurrence counts. On disk lines end in CR LF; LF or CR alone reads as well, and a
// UTF-8 byte-order mark ahead of the first line is read past and not written back.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz {

// A larger file is not a presets file; reading it is refused rather than filling the memory.
inline constexpr std::size_t MAX_INI_FILE_SIZE = std::size_t{4} * 1024 * 1024;

struct IniEntry {
    std::string key;
    std::string value;
};

class IniFile {
public:
    // Reads any text; never fails.
    static IniFile Parse(std::string_view text);
    // Reads a file; a missing file reads as empty. Throws std::system_error when the file
    // exists but cannot be read or is larger than MAX_INI_FILE_SIZE.
    static IniFile Load(const std::filesystem::path& file);

    std::optional<std::string> Read(std::string_view section, std::string_view key) const;
    // Every key of the section once, with the value Read gives for it, in file order.
    std::vector<IniEntry> Entries(std::string_view section) const;

    // An existing key keeps its place and spelling. A new key goes after the last entry of its
    // section, a new section to the end of the text after a blank line. A value that would not
    // read back as it stands (blanks at an end, or wrapped in matching quotes) is written inside
    // double quotes. Throws std::invalid_argument, changing nothing, for a value holding CR, LF
    // or NUL and for a name that could not be read back as this section or key.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, every line ended by CR LF.
    std::string Text() const;
    // Replaces the file with Text() in one step (see ReplaceWholeFile).
    void Save(const std::filesystem::path& file) const;

private:
    enum class LineKind { Other, Header, Entry };
    struct Line {
        std::string text; // as it stands in the file, without its line end
        LineKind kind = LineKind::Other;
        std::string name; // of the section or key
        std::string value;
    };

    static Line ParseLine(std::string_view text);
    // Indexes of the entry lines in every section of this name, in file order.
    std::vector<std::size_t> SectionEntries(std::string_view section) const;
    // Index of the first entry with this key inside a section of this name, or none.
    std::optional<std::size_t> FindEntry(std::string_view section, std::string_view key) const;
    // Where a new key of the section goes, or none when there is no such section.
    std::optional<std::size_t> NewEntryPlace(std::string_view section) const;

    std::vector<Line> lines_;
};

} // namespace skz
