#pragma once

#include <chrono>

namespace skz::store {

// Today's date on this computer's clock and time zone: the day the years of a read's records
// are assigned against.
std::chrono::year_month_day Today();

} // namespace skz::store
