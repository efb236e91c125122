/*
 * Checks a USSD code and wraps it in an AT command, then sends that command once a plain AT has
 * shown that the modem answers.
 */
#include "link/modem/UssdRequest.h"

#include "link/modem/ModemCntrl.h"

#include <algorithm>

namespace skz {

std::optional<std::string> UssdCommand(std::string_view code) {
    const bool valid = !code.empty() && code.size() <= MAX_USSD_CODE &&
                       std::all_of(code.begin(), code.end(), [](char c) {
                           return (c >= '0' && c <= '9') || c == '*' || c == '#';
                       });
    if (!valid) {
        return std::nullopt;
    }
    return "AT+CUSD=1,\"" + std::string(code) + "\",15\r\n";
}

UssdSent SendUssdRequest(StationSession& session, const std::string& request) {
    BlockSerial& port = *session.Port();
    port.ATCommand(AT_TEST);
    if (!port.ATResult()) {
        return UssdSent::NoModem;
    }
    port.ATCommand(request);
    // The result now speaks for the request alone, since ATCommand clears it before sending.
    return port.ATResult() ? UssdSent::Accepted : UssdSent::NotAccepted;
}

} // namespace skz
