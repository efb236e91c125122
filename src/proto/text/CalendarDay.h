#pragma once

// Calendar days as the user gives them on a command line, and the span of whole days they
// stand for: the first day from its midnight, the last day to the midnight after it.

#include <chrono>
#include <optional>
#include <string_view>

namespace skz {

// A day as the user types it: 2025-03-10 or 10.03.2025, day and month with two digits, the
// year with four. None for any other text (blanks or anything else around it included) and
// for a day the calendar does not have (31.02, 29.02 of a common year).
std::optional<std::chrono::year_month_day> TypedDay(std::string_view text);

// The end of a span whose last day, included, is `lastDay`: the midnight that begins the
// next day, the first moment outside the span.
std::chrono::local_days EndAfterLastDay(std::chrono::local_days lastDay);

} // namespace skz
