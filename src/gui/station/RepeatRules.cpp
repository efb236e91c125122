/*
 * Supplies the station's repeat rules with a Yes/No box as their question.
 */
#include "gui/station/RepeatRules.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"

namespace skz {

AskRepeat AskRepeatUnder(const QString& caption) {
    // The caption is captured by value because the callback may outlive the argument; the dialogs
    // are looked up at each question.
    return [caption] { return UserDialogs().Ask(caption, Messages::REPEAT_QUESTION); };
}

std::int32_t RepeatAfterThreeFailures(const QString& caption, const StationRequest& request) {
    return RepeatAfterThreeFailures(request, AskRepeatUnder(caption));
}

std::int32_t RepeatAskingEachFailure(const QString& caption, const StationRequest& attempt,
                                     OnRejected rejected) {
    return RepeatAskingEachFailure(attempt, AskRepeatUnder(caption), rejected);
}

} // namespace skz
