#pragma once

#include "link/serial/DataRead.h"

#include <QString>

namespace skz {

// The detail line under "Ошибка открытия порта.": the device, the system's reason, and for
// a refused device on Linux the group the user must join.
QString PortFailureDetail(const PortOpenFailure& failure);

} // namespace skz
