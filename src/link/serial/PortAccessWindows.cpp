#include "link/serial/PortAccess.h"

namespace skz {

// Windows keeps no groups that give access to a COM port.
std::string OwningGroup(const std::string&) {
    return {};
}

bool InGroup(const std::string&) {
    return false;
}

} // namespace skz
