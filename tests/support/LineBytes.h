#pragma once

// The bytes every call puts on the line to the modem, and a count of a part in what was
// sent: shared by the tests of the link, the windows and skzctl.

#include <cstddef>
#include <string>

namespace skz::test {

// The modem's set-up before a dial, command by command (each AT command goes out as its
// text, then CR).
inline const std::string kSetUp =
    std::string("AT\r\n\r") + "ATE0\r\n\r" + "AT&D1\r\n\r" + "AT&C1\r\n\r" + "AT\r\n\r";
// The station notice that stands for the DTR drop: DISCONNECT CR LF NUL.
inline const std::string kNotice{"DISCONNECT\r\n\0", 13};
// The hang-up at the end of a call.
inline const std::string kHangUp =
    kNotice + kNotice + "AT\r\n\r" + "ATH\r\n\r" + "ATH\r\n0\r" + "AT\r\n\r";

// The read of the archiving period (register 41) that follows a whole archive read kept in
// the history.
inline const std::string kReadPeriod = ":0A0300290001C9\r\n";

// How many times `part` occurs in `text`, overlapping occurrences included.
inline std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace skz::test
