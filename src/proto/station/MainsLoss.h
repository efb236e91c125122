#pragma once

#include <cstdint>

namespace skz {

// Mains at or below this many hundredths of a volt (100 V) means the station runs on its
// battery: the live window marks the mains red, and a report counts the time as battery time.
inline constexpr std::int32_t MAINS_LOST_AT = 10'000;

} // namespace skz
