#pragma once

// Number-to-text forms shared by the station values and the archive lines. The decimal
// separator is an argument: the GUI passes the one of the user's regional settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skz {

// Fixed-point with exactly two decimals, no digit grouping, a leading minus for negative
// values: 12.5 -> "12,50" with the separator ",".
std::string FormatTwoDecimals(double value, std::string_view decimalSeparator);

// A raw value in hundredths: 1234 -> "12,34", 0 -> "0,00", -120 -> "-1,20".
std::string FormatHundredths(std::int64_t raw, std::string_view decimalSeparator);

// The value of a text of decimal digits only (leading zeros allowed, no sign, no blanks);
// none for any other text and for a value above `largest`.
std::optional<std::uint64_t> DigitsValue(std::string_view text, std::uint64_t largest);

// A number as the user types it: an optional sign, digits, and a decimal part after either
// separator, comma or dot ("1,5", "1.5", ",5", "-2"); blanks around it are allowed. Neither
// separator is ever a thousands separator, so "1,234" is 1.234. None for anything else
// (an empty text, a second separator, an exponent, letters).
std::optional<double> TypedNumber(std::string_view text);

} // namespace skz
