/*
 * Makes bytes printable in two ways. EscapedText treats every byte on its own, while Quoted also
 * looks for whole UTF-8 characters and copies them unchanged. Both fall back on AppendHex for a
 * byte that may not be shown as it is.
 */
#include "proto/text/EscapedText.h"

#include "proto/text/Utf8Bytes.h"

namespace skz {

namespace {

constexpr char HEX[] = "0123456789ABCDEF";

void AppendHex(std::string& text, Byte byte) {
    text += "\\x";
    text += HEX[byte >> 4];
    text += HEX[byte & 0x0F];
}

// C1 control characters, U+0080..U+009F, are the two bytes C2 80..C2 9F.
bool IsC1Control(std::string_view character) {
    // The second byte needs no lower bound, as Quoted passes only valid characters, whose later
    // bytes start at 0x80.
    return character.size() == 2 && static_cast<Byte>(character[0]) == 0xC2 &&
           static_cast<Byte>(character[1]) <= 0x9F;
}

} // namespace

std::string EscapedText(std::span<const Byte> bytes) {
    std::string text;
    // A lower bound only: one byte can grow to four characters.
    text.reserve(bytes.size());
    for (const Byte byte : bytes) {
        switch (byte) {
        case '\\':
            text += "\\\\";
            break;
        case '"':
            text += "\\\"";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            if (byte >= 0x20 && byte < 0x7F) {
                text += static_cast<char>(byte);
            } else {
                AppendHex(text, byte);
            }
        }
    }
    return text;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    while (!text.empty()) {
        const auto byte = static_cast<Byte>(text.front());
        std::size_t length = 1;
        if (byte == '\\' || byte == '"') {
            quoted += '\\';
            quoted += static_cast<char>(byte);
        } else if (byte >= 0x20 && byte < 0x7F) {
            quoted += static_cast<char>(byte);
        } else if (byte >= 0x80 && (length = Utf8CharacterLength(text)) > 0 &&
                   !IsC1Control(text.substr(0, length))) {
            quoted += text.substr(0, length);
        } else {
            // Resets a length of 0, which would loop forever, or of 2 for a C1 character. C2 85
            // thus reads \xC2\x85: its second byte comes round alone and starts no character.
            length = 1;
            AppendHex(quoted, byte);
        }
        text.remove_prefix(length);
    }
    return quoted + '"';
}

} // namespace skz
