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

std::optional<std::uint64_t> DigitsValue(std::string_view text, std::uint64_t largest) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char character : text) {
        if (character < '0' || character > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(character - '0');
        if (value > (largest - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace skz
