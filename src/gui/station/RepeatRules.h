#pragma once

// The repeat rules of the feature windows: the station's rules, with "Неудача. Пвторить ?"
// asked under the window's caption.

#include "proto/station/RepeatRules.h"

#include <QString>

namespace skz {

// Asks "Неудача. Пвторить ?" under `caption`.
AskRepeat AskRepeatUnder(const QString& caption);

std::int32_t RepeatAfterThreeFailures(const QString& caption, const StationRequest& request);

std::int32_t RepeatAskingEachFailure(const QString& caption, const StationRequest& attempt,
                                     OnRejected rejected = OnRejected::Repeat);

} // namespace skz
