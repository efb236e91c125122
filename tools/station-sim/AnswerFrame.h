#pragma once

// Station answers as they go on the line.

#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <string>

namespace skz::sim {

// The ASCII frame of bytes[0 .. length-1] with its LRC: ':' hex CR LF. With `corruptLrc`
// the check byte is off by one, so the master must reject the frame. Empty when the frame
// would not fit the ASCII buffer.
std::string AsciiFrame(const FrameBuffer& bytes, std::int32_t length, bool corruptLrc);

} // namespace skz::sim
