#pragma once

// Edits and other widgets that act on a mouse click.

#include <QWidget>
#include <functional>

namespace skz {

// Runs `handler` when `widget` is clicked with the left mouse button.
void OnClick(QWidget* widget, std::function<void()> handler);

} // namespace skz
