#pragma once

#include "link/serial/ByteDevice.h"

#include <memory>

namespace skz {

// The product's serial device: Qt Serial Port on Linux, the Windows serial API on Windows.
std::unique_ptr<ByteDevice> MakeSystemSerialDevice();

} // namespace skz
