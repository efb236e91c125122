#pragma once

// Numbers and times as the user's regional settings write them.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace skz {

// The decimal separator of the default locale, as UTF-8.
std::string DecimalSeparator();
// A raw value in hundredths with two decimals: 1234 -> "12,34".
QString Hundredths(std::int64_t raw);
QString TwoDecimals(double value);
// The number typed in `text`, with either decimal separator (TypedNumber); none when it is
// not one.
std::optional<double> ParseTypedNumber(const QString& text);
// The current time in the locale's long format, without a time-zone name (14:05:07).
QString LongTimeNow();

} // namespace skz
