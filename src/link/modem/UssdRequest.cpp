#include "link/modem/UssdRequest.h"

#include "link/modem/ModemCntrl.h"
#include "link/serial/DataRead.h"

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

UssdSent SendUssdRequest(const std::string& request) {
    SerialPort->ATCommand(AT_TEST);
    if (!SerialPort->ATResult()) {
        return UssdSent::NoModem;
    }
    SerialPort->ATCommand(request);
    return SerialPort->ATResult() ? UssdSent::Accepted : UssdSent::NotAccepted;
}

} // namespace skz
