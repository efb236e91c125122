/*
 * Checks a typed number, letting a failed parse fall back to 0 and so be refused like zero.
 */
#include "proto/presets/PhoneNumber.h"

#include "proto/text/Decimal.h"

#include <limits>

namespace skz {

std::int32_t TestNumber(std::string_view number) {
    const auto value = DigitsValue(number, std::numeric_limits<std::int32_t>::max());
    return value.value_or(0) > 0 ? 1 : 0;
}

} // namespace skz
