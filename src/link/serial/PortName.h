#pragma once

#include <string>
#include <string_view>

namespace skz {

// The device behind a port name of the windows or of --port. An entry under [PORTS] in
// "Preset.ini" of the current folder wins on every platform (COM1=/dev/ttyUSB0 on Linux,
// COM1=COM12 on Windows); otherwise the name is the system's (SystemPortDevice).
std::string ResolvePortDevice(std::string_view portName);

// The platform's part: on Linux "COMn" is /dev/ttyS(n-1); on Windows a COM name is the
// system's own. Any other name is used as it stands.
std::string SystemPortDevice(std::string_view portName);

} // namespace skz
