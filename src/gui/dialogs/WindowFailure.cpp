/*
 * Runs a window under a catch for every exception type and turns an exception into an error box
 * and a false result.
 */
#include "gui/dialogs/WindowFailure.h"

#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/Messages.h"

#include <exception>

namespace skz {

namespace {

void TellFailure(const QString& reason) {
    UserDialogs().ReportError(Messages::APP_CAPTION, QStringLiteral("Окно закрыто из-за ошибки."),
                              reason.isEmpty() ? QStringLiteral("Причина неизвестна.") : reason);
}

} // namespace

bool RunTellingFailure(const std::function<void()>& window) {
    try {
        window();
        return true;
    } catch (const std::exception& error) {
        // The window's objects are already destroyed by unwinding here, so the box appears after
        // the failed window has gone.
        TellFailure(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        TellFailure({});
    }
    return false;
}

} // namespace skz
