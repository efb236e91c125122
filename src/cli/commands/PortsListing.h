#pragma once

// What skzctl ports prints of each serial port, in the order of its columns.

#include "cli/common/OutputForms.h"
#include "link/serial/PortList.h"

#include <vector>

namespace skz::cli {

std::vector<Fields> PortsRecords(const std::vector<SerialPortListing>& ports);

} // namespace skz::cli
