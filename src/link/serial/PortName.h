#pragma once

#include <string>
#include <string_view>

namespace skz {

// The device behind a port name of the main window. On Linux an entry under [PORTS] in
// "Preset.ini" (COM1=/dev/ttyUSB0) wins; otherwise "COMn" is /dev/ttyS(n-1). On Windows
// the COM names are the system's own. Any other name is used as it stands.
std::string ResolvePortDevice(std::string_view portName);

} // namespace skz
