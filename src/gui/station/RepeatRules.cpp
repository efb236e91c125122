#include "gui/station/RepeatRules.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"

namespace skz {

namespace {

AskRepeat AskUnder(const QString& caption) {
    return [caption] { return UserDialogs().Ask(caption, Messages::REPEAT_QUESTION); };
}

} // namespace

std::int32_t RepeatAfterThreeFailures(const QString& caption, const StationRequest& request) {
    return RepeatAfterThreeFailures(request, AskUnder(caption));
}

std::int32_t RepeatAskingEachFailure(const QString& caption, const StationRequest& attempt,
                                     OnRejected rejected) {
    return RepeatAskingEachFailure(attempt, AskUnder(caption), rejected);
}

} // namespace skz
