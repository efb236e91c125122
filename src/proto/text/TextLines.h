#pragma once

// Line by line through a text file's contents: lines end in LF or CR LF, the last one may
// have no end.

#include <algorithm>
#include <string_view>

namespace skz {

// Takes the first line off `text` and gives it without its line end.
inline std::string_view TakeLine(std::string_view& text) {
    const auto end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace skz
