#pragma once

// Keys that must not reach the station by accident. Every exchange with the station starts
// from a click: Enter typed into an edit presses no button, and Escape does not end a call.

#include <QWidget>

class QKeyEvent;

namespace skz {

// No button of `window` is a default or auto-default button, so Enter in any of its edits
// presses nothing.
void NoDefaultButtons(QWidget& window);

// Escape with no modifier (the key a dialog takes for its reject).
bool IsEscape(const QKeyEvent& event);

} // namespace skz
