/*
 * Makes the Windows API device, unopened, for the caller to own.
 */
#include "link/serial/SystemSerialDevice.h"
#include "link/serial/WinSerialDevice.h"

namespace skz {

std::unique_ptr<ByteDevice> MakeSystemSerialDevice() {
    return std::make_unique<WinSerialDevice>();
}

} // namespace skz
