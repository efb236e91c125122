/*
 * Maps COM numbers, which start at 1, to ttyS numbers, which start at 0: COM3 gives /dev/ttyS2.
 */
#include "link/serial/PortName.h"
#include "proto/text/Decimal.h"

namespace skz {

std::string SystemPortDevice(std::string_view portName) {
    constexpr std::string_view prefix = "COM";
    constexpr std::uint64_t largestPort = 9999;
    if (portName.starts_with(prefix)) {
        const auto number = DigitsValue(portName.substr(prefix.size()), largestPort);
        // COM0 falls through unchanged, so the subtraction cannot wrap.
        if (number.value_or(0) >= 1) {
            return "/dev/ttyS" + std::to_string(*number - 1);
        }
    }
    return std::string(portName);
}

} // namespace skz
