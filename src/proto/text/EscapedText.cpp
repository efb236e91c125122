#include "proto/text/EscapedText.h"

namespace skz {

std::string EscapedText(std::span<const Byte> bytes) {
    constexpr char HEX[] = "0123456789ABCDEF";
    std::string text;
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
                text += "\\x";
                text += HEX[byte >> 4];
                text += HEX[byte & 0x0F];
            }
        }
    }
    return text;
}

} // namespace skz
