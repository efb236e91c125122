#pragma once

// The history's fault in the viewer's words. The database's own words and the reason a
// history could not be opened are shown as they come.

#include "store/StoreError.h"

#include <QString>

namespace skz::graphic {

QString StoreErrorText(const store::StoreError& error);

} // namespace skz::graphic
