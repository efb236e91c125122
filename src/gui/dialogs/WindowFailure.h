#pragma once

// A window's whole life (made, shown, closed) run so that an error that ends it early is not
// silent: the user is told that the window closed on an error, with the system's reason when
// there is one.

#include <functional>

namespace skz {

// Runs `window`; false when an error ended it, after the user was told.
bool RunTellingFailure(const std::function<void()>& window);

} // namespace skz
