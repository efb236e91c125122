#pragma once

#include "link/modem/DialReport.h"
#include "link/serial/DataRead.h"

#include <QString>

namespace skz {

// The detail line under "Ошибка открытия порта.": the device, the system's reason, and for
// a refused device on Linux the group the user must join.
QString PortFailureDetail(const PortOpenFailure& failure);

// The detail line under "Соединение не установлено.": for a modem that did not answer, the
// device it is on; for a dial, the modem's answer (BUSY, NO CARRIER, ...) or none, and the
// time waited.
QString ConnectFailureDetail(std::int32_t connectResult, const DialReport& dial,
                             const std::string& device);

} // namespace skz
