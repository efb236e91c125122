/*
 * Clears the default role from a window's existing buttons and recognises a bare Escape; buttons
 * added after the call are untouched.
 */
#include "gui/widgets/KeySafety.h"

#include <QKeyEvent>
#include <QPushButton>

namespace skz {

void NoDefaultButtons(QWidget& window) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

bool IsEscape(const QKeyEvent& event) {
    return event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier;
}

} // namespace skz
