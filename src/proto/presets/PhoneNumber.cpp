#include "proto/presets/PhoneNumber.h"

#include <limits>

namespace skz {

std::int32_t TestNumber(std::string_view number) {
    if (number.empty()) {
        return 0;
    }
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (const char digit : number) {
        if (digit < '0' || digit > '9') {
            return 0;
        }
        value = value * 10 + (digit - '0');
        if (value > largest) {
            return 0;
        }
    }
    return value > 0 ? 1 : 0;
}

} // namespace skz
