/*
 * Writes numbers as text with a chosen separator and reads typed text back. Floating-point
 * conversion goes through std::to_chars and std::from_chars, which use a dot, so the separator is
 * swapped around those calls. Text that cannot be read in full gives an empty optional, never a
 * partial value.
 */
#include "proto/text/Decimal.h"

#include <array>
#include <charconv>

namespace skz {

std::string FormatTwoDecimals(double value, std::string_view decimalSeparator) {
    // to_chars does not depend on the C locale, which a GUI application sets from the
    // environment; the separator is put in afterwards.
    std::array<char, 400> digits{};
    // The largest double has 309 digits before the point, so 400 characters are enough for any
    // value. No terminating zero is written, hence the end taken from result.ptr.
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
        // Tests before multiplying, so value cannot overflow. With largest 65535 and value 6553,
        // digit 5 passes as 65530 / 10 = 6553, while digit 6 gives 6552 and is refused.
        if (value > (largest - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::optional<double> TypedNumber(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    std::string plain;
    bool digits = false;
    bool separator = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        if (character >= '0' && character <= '9') {
            digits = true;
        } else if ((character == ',' || character == '.') && !separator) {
            separator = true;
        } else if (!((character == '-' || character == '+') && i == 0)) {
            // A second separator or a sign after the first character also ends here.
            return std::nullopt;
        }
        plain += character == ',' ? '.' : character;
    }
    if (!digits) {
        return std::nullopt;
    }
    // from_chars takes no '+', and takes the text whatever the C locale says.
    const std::size_t start = plain.front() == '+' ? 1 : 0;
    double value = 0;
    const auto result = std::from_chars(plain.data() + start, plain.data() + plain.size(), value);
    // A value out of double's range sets ec, so it is refused as well.
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace skz
