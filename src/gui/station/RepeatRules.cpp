#include "gui/station/RepeatRules.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"

namespace skz {

namespace {

constexpr int SILENT_FAILURES = 2;

} // namespace

std::int32_t RepeatAfterThreeFailures(const QString& caption, const StationRequest& request) {
    int failures = 0;
    std::int32_t result = 0;
    do {
        result = request();
        if (result < 0 && ++failures > SILENT_FAILURES) {
            result = UserDialogs().Ask(caption, Messages::REPEAT_QUESTION) ? 0 : GAVE_UP;
        }
    } while (result <= 0);
    return result;
}

} // namespace skz
