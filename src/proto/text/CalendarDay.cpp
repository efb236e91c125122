/*
 * Reads a typed day by the position of its separators, lets std::chrono decide whether that day
 * exists, and turns an included last day into an exclusive end.
 */
#include "proto/text/CalendarDay.h"

#include "proto/text/Decimal.h"

namespace skz {

namespace {

constexpr std::size_t DAY_TEXT_LENGTH = 10;

// The digits at `at`, all `count` of them.
std::optional<unsigned> Field(std::string_view text, std::size_t at, std::size_t count) {
    constexpr std::uint64_t LARGEST = 9999;
    const auto value = DigitsValue(text.substr(at, count), LARGEST);
    return value ? std::optional(static_cast<unsigned>(*value)) : std::nullopt;
}

} // namespace

std::optional<std::chrono::year_month_day> TypedDay(std::string_view text) {
    using namespace std::chrono;
    // The look at text[2] to text[7] below relies on this length.
    if (text.size() != DAY_TEXT_LENGTH) {
        return std::nullopt;
    }
    std::optional<unsigned> y;
    std::optional<unsigned> m;
    std::optional<unsigned> d;
    if (text[4] == '-' && text[7] == '-') {
        y = Field(text, 0, 4);
        m = Field(text, 5, 2);
        d = Field(text, 8, 2);
    } else if (text[2] == '.' && text[5] == '.') {
        d = Field(text, 0, 2);
        m = Field(text, 3, 2);
        y = Field(text, 6, 4);
    }
    // Text with neither separator pattern leaves all three empty and ends here too.
    if (!y || !m || !d) {
        return std::nullopt;
    }
    const year_month_day date{year{static_cast<int>(*y)}, month{*m}, day{*d}};
    return date.ok() ? std::optional(date) : std::nullopt;
}

std::chrono::local_days EndAfterLastDay(std::chrono::local_days lastDay) {
    // local_days carries no time zone, so this is the next calendar date even where clocks change:
    // 31 December gives 1 January.
    return lastDay + std::chrono::days{1};
}

} // namespace skz
