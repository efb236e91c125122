#include "link/modem/UssdRequest.h"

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

} // namespace skz
