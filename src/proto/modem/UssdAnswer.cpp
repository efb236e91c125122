/*
 * Each byte goes two ways: Follow tracks the modem's raw lines to find the end of the "+CUSD:"
 * line, while Show counts the bytes of the visible text and breaks it into lines. Call Take for
 * each byte in order, then Flush once the wait ends.
 */
#include "proto/modem/UssdAnswer.h"

namespace skz {

namespace {

// Blanks, line ends and other control bytes are dropped.
constexpr std::uint8_t LAST_INVISIBLE = 0x20;
constexpr std::string_view CUSD_LINE = "+CUSD:";

} // namespace

UssdPiece UssdAnswer::Take(std::uint8_t byte) {
    // Must precede the filter below, since Follow needs the line ends and blanks that are not
    // shown.
    Follow(byte);
    if (byte <= LAST_INVISIBLE) {
        return {};
    }
    answered_ = true;
    return Show(characters_.Take(byte));
}

UssdPiece UssdAnswer::Flush() {
    return Show(characters_.Flush());
}

UssdPiece UssdAnswer::Show(std::string text) {
    UssdPiece piece{std::move(text), false};
    lineBytes_ += piece.text.size();
    if (!piece.text.empty() && lineBytes_ > MAX_USSD_LINE_BYTES) {
        piece.newLine = true;
        // The next line's lead text counts towards its length.
        lineBytes_ = USSD_NEXT_LINE_START.size();
    }
    return piece;
}

void UssdAnswer::Follow(std::uint8_t byte) {
    const bool lineEnd = byte == '\r' || byte == '\n';
    if (lineEnd && !inQuotes_) {
        // The lines after a complete "+CUSD:" line are not kept.
        if (!complete_ && !line_.empty()) {
            complete_ = lineStart_ == CUSD_LINE;
            lastLine_ = std::move(line_);
            // A moved-from string has no specified content; LastLine relies on line_ being empty
            // here.
            line_.clear();
        }
        lineStart_.clear();
        return;
    }
    if (!complete_ && (byte > LAST_INVISIBLE || !line_.empty()) &&
        line_.size() < MAX_USSD_KEPT_LINE) {
        line_.push_back(static_cast<char>(byte));
    }
    if (lineEnd) {
        return;
    }
    if (byte == '"') {
        inQuotes_ = !inQuotes_;
    }
    if (byte > LAST_INVISIBLE && lineStart_.size() < CUSD_LINE.size()) {
        lineStart_.push_back(static_cast<char>(byte));
    }
}

} // namespace skz
