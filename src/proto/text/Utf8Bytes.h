#pragma once

// Puts bytes that arrive one at a time together into UTF-8 text to show, so that every byte
// shows: a complete character as it stands, an invalid byte or an interrupted sequence as
// U+FFFD. A byte never swallows the bytes after it: one that cannot continue the sequence
// before it starts afresh.

#include <cstdint>
#include <string>
#include <string_view>

namespace skz {

// U+FFFD REPLACEMENT CHARACTER in UTF-8.
inline constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

class Utf8Bytes {
public:
    // The text that `byte` completes: empty while a character is still incomplete; a
    // character; or U+FFFD for what could not be one, followed by what the byte starts.
    std::string Take(std::uint8_t byte);
    // The end of the bytes: U+FFFD for a character left incomplete, else empty.
    std::string Flush();

private:
    // Starts a character with `lead`; the text when it is complete at once.
    std::string Start(std::uint8_t lead);
    bool Continues(std::uint8_t byte) const;

    std::string pending_;
    int missing_ = 0; // bytes still to come for the pending character
};

// The length of the complete, valid UTF-8 character at the start of `text`; 0 when `text`
// does not start with one.
std::size_t Utf8CharacterLength(std::string_view text);

} // namespace skz
