#pragma once

// The network's answer to a balance request as the modem passes it on, byte by byte, put
// together for showing: blanks, line ends and other control bytes dropped, the rest put
// together into UTF-8 characters, and a new line begun once a line holds more than
// MAX_USSD_LINE_BYTES bytes. The balance window and `skzctl ussd` show it alike.

#include "proto/text/Utf8Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace skz {

// A line of the answer is closed once it is longer than this many bytes.
inline constexpr std::size_t MAX_USSD_LINE_BYTES = 50;
// Each line after the first begins with this text.
inline constexpr std::string_view USSD_NEXT_LINE_START = " ";
// The most bytes of a modem's line kept for LastLine: room for the longest USSD string
// as UCS2 hex.
inline constexpr std::size_t MAX_USSD_KEPT_LINE = 1024;
inline constexpr std::string_view USSD_ANSWERED = "Команда выполнена.";
inline constexpr std::string_view USSD_TIMED_OUT = "время истекло.";

// What one byte adds to the shown answer: text for the current line, then, when `newLine`,
// a new line that begins with USSD_NEXT_LINE_START.
struct UssdPiece {
    std::string text;
    bool newLine = false;
};

class UssdAnswer {
public:
    // `firstLineBytes`: the bytes already on the line the answer starts on.
    explicit UssdAnswer(std::size_t firstLineBytes = 0) : lineBytes_(firstLineBytes) {}

    // One byte as the modem sent it.
    UssdPiece Take(std::uint8_t byte);
    // The end of the wait: a character left incomplete still shows.
    UssdPiece Flush();

    // A byte that shows has come.
    bool Answered() const { return answered_; }
    // A whole "+CUSD:" line has come: its line end, outside the quoted text.
    bool Complete() const { return complete_; }
    // The modem's last line that holds a visible byte, from that byte on, blanks kept, its
    // line end removed: the "+CUSD:" line once Complete(), else the line in progress or the
    // one before it. At most MAX_USSD_KEPT_LINE bytes of it are kept.
    std::string_view LastLine() const { return line_.empty() ? lastLine_ : line_; }
    // The line that closes the answer once the wait is over.
    std::string_view ClosingLine() const { return answered_ ? USSD_ANSWERED : USSD_TIMED_OUT; }

private:
    UssdPiece Show(std::string text);
    void Follow(std::uint8_t byte);

    Utf8Bytes characters_;
    std::size_t lineBytes_;
    bool answered_ = false;
    // The visible start of the modem's current line, up to the length of "+CUSD:".
    std::string lineStart_;
    bool inQuotes_ = false;
    bool complete_ = false;
    std::string line_;
    std::string lastLine_;
};

} // namespace skz
