#pragma once

// How the feature windows repeat a failed station request.

#include <QString>
#include <cstdint>
#include <functional>

namespace skz {

// The request's result: 1 valid, 0 rejected, -1 no answer or cancelled.
using StationRequest = std::function<std::int32_t()>;

inline constexpr std::int32_t GAVE_UP = 2;

// A rejected answer is repeated at once; the first two failures (no answer, cancel) are
// repeated silently; from the third on, every failure asks "Неудача. Пвторить ?" under
// `caption`. 1 on success, GAVE_UP when the user answered No.
std::int32_t RepeatAfterThreeFailures(const QString& caption, const StationRequest& request);

} // namespace skz
