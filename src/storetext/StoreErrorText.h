#pragma once

// The history's faults in the words of the windows and the viewer. The database's own words
// and the reason a history could not be opened are shown as they come.

#include "store/StoreError.h"

#include <QString>

namespace skz::storetext {

QString StoreErrorText(const store::StoreError& error);

} // namespace skz::storetext
