/*
 * Hands the port name back unchanged, as a string copy.
 */
#include "link/serial/PortName.h"

namespace skz {

std::string SystemPortDevice(std::string_view portName) {
    return std::string(portName);
}

} // namespace skz
