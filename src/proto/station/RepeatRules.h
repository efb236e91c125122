#pragma once

// How a failed station request is repeated. Whether to try again after a failure is a
// question for the user; the window asks it, a test answers it from a script.

#include <cstdint>
#include <functional>
#include <span>

namespace skz {

// The request's result: 1 valid, 0 rejected, -1 no answer or cancelled.
using StationRequest = std::function<std::int32_t()>;
// Asked after a failure: true to try again.
using AskRepeat = std::function<bool()>;

inline constexpr std::int32_t GAVE_UP = 2;

// A rejected answer is repeated at once; the first two failures (no answer, cancel) are
// repeated silently; from the third on, every failure asks `repeat`. 1 on success, GAVE_UP
// when the answer was no.
std::int32_t RepeatAfterThreeFailures(const StationRequest& request, const AskRepeat& repeat);

// What a rejected answer does under the ask-each-failure rule.
enum class OnRejected { Repeat, End };

// Every failure (no answer, cancel) asks `repeat`; a rejected answer repeats at once without
// a question, or with OnRejected::End ends the request like a success. 1 on success, GAVE_UP
// when the answer was no.
std::int32_t RepeatAskingEachFailure(const StationRequest& attempt, const AskRepeat& repeat,
                                     OnRejected rejected = OnRejected::Repeat);

// The result of an attempt of several writes that belong together: -1 when any had no
// answer, 1 when every one was accepted, else 0 (a rejected write makes the attempt fail).
std::int32_t AttemptResult(std::span<const std::int32_t> results);

} // namespace skz
