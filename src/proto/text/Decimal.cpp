#include "proto/text/Decimal.h"

#include <array>
#include <charconv>

namespace skz {

std::string FormatTwoDecimals(double value, std::string_view decimalSeparator) {
    // to_chars does not depend on the C locale, which a GUI application sets from the
    // environment; the separator is put in afterwards.
    std::array<char, 400> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed, 2);
    std::string text(digits.data(), result.ptr);
    const auto point = text.find('.');
    if (point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

std::string FormatHundredths(std::int64_t raw, std::string_view decimalSeparator) {
    return FormatTwoDecimals(static_cast<double>(raw) / 100.0, decimalSeparator);
}

} // namespace skz
