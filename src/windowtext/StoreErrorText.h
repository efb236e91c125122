#pragma once

// The history's faults in the words of the windows and the viewer. The database's own words
// and a presets reader's are shown as they come, after the reason they belong to.

#include "store/OpenError.h"
#include "store/StoreError.h"

#include <QString>

namespace skz::windowtext {

// Why the history could not be opened, or its location names no usable database.
QString OpenErrorText(const store::OpenError& error);

QString StoreErrorText(const store::StoreError& error);

} // namespace skz::windowtext
