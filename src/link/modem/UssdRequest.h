#pragma once

// The modem's USSD request for the SIM card's balance.

#include "link/session/StationSession.h"

#include <optional>
#include <string>
#include <string_view>

namespace skz {

// The longest USSD code accepted.
inline constexpr std::size_t MAX_USSD_CODE = 32;

// The AT command that asks the network for `code` (result presentation on, data coding
// scheme 15), as handed to the AT command operation: AT+CUSD=1,"*101#",15 CR LF. None when
// the code is not 1 to MAX_USSD_CODE characters of digits, '*' and '#': anything else (a
// quote, a line end) would end the command early or start another one.
std::optional<std::string> UssdCommand(std::string_view code);

enum class UssdSent {
    NoModem,     // "AT" was not answered with OK
    NotAccepted, // the modem did not answer the request with OK
    Accepted,    // the network's answer is to come on the port
};

// Sends the request made by UssdCommand to the modem on the session's open port, in command mode
// (no call up): "AT" first, then the request once the modem has answered it.
UssdSent SendUssdRequest(StationSession& session, const std::string& request);

} // namespace skz
