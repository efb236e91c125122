#pragma once

// How the feature windows repeat a failed station request.

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace skz {

// The request's result: 1 valid, 0 rejected, -1 no answer or cancelled.
using StationRequest = std::function<std::int32_t()>;

inline constexpr std::int32_t GAVE_UP = 2;

// A rejected answer is repeated at once; the first two failures (no answer, cancel) are
// repeated silently; from the third on, every failure asks "Неудача. Пвторить ?" under
// `caption`. 1 on success, GAVE_UP when the user answered No.
std::int32_t RepeatAfterThreeFailures(const QString& caption, const StationRequest& request);

// What a rejected answer does under the ask-each-failure rule.
enum class OnRejected { Repeat, End };

// Every failure (no answer, cancel) asks "Неудача. Пвторить ?" under `caption`; a rejected
// answer repeats at once without a question, or with OnRejected::End ends the request like
// a success. 1 on success, GAVE_UP when the user answered No.
std::int32_t RepeatAskingEachFailure(const QString& caption, const StationRequest& attempt,
                                     OnRejected rejected = OnRejected::Repeat);

// The result of an attempt of several writes that belong together: -1 when any had no
// answer, 1 when every one was accepted, else 0 (a rejected write makes the attempt fail).
std::int32_t AttemptResult(std::initializer_list<std::int32_t> results);

} // namespace skz
