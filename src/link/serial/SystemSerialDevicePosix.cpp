/*
 * Makes the Qt Serial Port device, unopened, for the caller to own.
 */
#include "link/serial/QtSerialDevice.h"
#include "link/serial/SystemSerialDevice.h"

namespace skz {

std::unique_ptr<ByteDevice> MakeSystemSerialDevice() {
    return std::make_unique<QtSerialDevice>();
}

} // namespace skz
