/*
 * Assembles UTF-8 characters byte by byte. Take passes a first byte to Start, which sets how many
 * more are due, and tests later ones with Continues. The two fields change together: pending_
 * holds bytes exactly while missing_ is above zero. Utf8CharacterLength runs a fresh assembler
 * over a text to measure its first character.
 */
#include "proto/text/Utf8Bytes.h"

namespace skz {

std::string Utf8Bytes::Take(std::uint8_t byte) {
    if (missing_ == 0) {
        return Start(byte);
    }
    if (!Continues(byte)) {
        pending_.clear();
        missing_ = 0;
        // After E2 82, the byte 41 gives U+FFFD and then "A"; a new lead byte gives U+FFFD alone
        // and becomes the pending one.
        return std::string(REPLACEMENT_CHARACTER) + Start(byte);
    }
    pending_ += static_cast<char>(byte);
    if (--missing_ > 0) {
        return {};
    }
    std::string character;
    character.swap(pending_);
    return character;
}

std::string Utf8Bytes::Flush() {
    if (missing_ == 0) {
        return {};
    }
    pending_.clear();
    missing_ = 0;
    return std::string(REPLACEMENT_CHARACTER);
}

std::string Utf8Bytes::Start(std::uint8_t lead) {
    if (lead < 0x80) {
        return std::string(1, static_cast<char>(lead));
    }
    // C0, C1 would only give overlong forms; F5..FF lead nothing a character can be.
    if (lead >= 0xC2 && lead <= 0xDF) {
        missing_ = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        missing_ = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        missing_ = 3;
    } else {
        return std::string(REPLACEMENT_CHARACTER);
    }
    pending_.assign(1, static_cast<char>(lead));
    return {};
}

bool Utf8Bytes::Continues(std::uint8_t byte) const {
    std::uint8_t lowest = 0x80;
    std::uint8_t highest = 0xBF;
    // The second byte rules out overlong forms, surrogates and code points above U+10FFFF.
    if (pending_.size() == 1) {
        switch (static_cast<std::uint8_t>(pending_[0])) {
        case 0xE0:
            lowest = 0xA0;
            break;
        case 0xED:
            // ED A0 would begin the surrogate U+D800, so after ED only 80 to 9F pass.
            highest = 0x9F;
            break;
        case 0xF0:
            lowest = 0x90;
            break;
        case 0xF4:
            highest = 0x8F;
            break;
        default:
            break;
        }
    }
    return byte >= lowest && byte <= highest;
}

std::size_t Utf8CharacterLength(std::string_view text) {
    Utf8Bytes assembler;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string shown = assembler.Take(static_cast<std::uint8_t>(text[i]));
        if (!shown.empty()) {
            // An invalid start shows U+FFFD, which differs from the text's own bytes; a real
            // U+FFFD in the text matches and gives 3.
            return shown == text.substr(0, i + 1) ? i + 1 : 0;
        }
    }
    return 0;
}

} // namespace skz
