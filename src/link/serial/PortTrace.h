#pragma once

// Whether the ports that OpenPort opens are traced, and where: to the file set here
// (skzctl --trace), else to the file that "Preset.ini" names with File= in section TRACE.
// Nothing is traced when neither names one. Each opening appends to the file.

#include "link/serial/ByteDevice.h"

#include <functional>
#include <memory>
#include <string>

namespace skz {

// An empty name gives the choice back to "Preset.ini".
void SetTraceFile(std::string file);

// Receives the one report of a trace file that cannot be written (its name and the
// system's reason). Without a handler the report goes to the Qt warning output. A file
// that has failed is not tried again by this process.
void SetTraceProblemHandler(std::function<void(const std::string&)> handler);

// The device inside a trace when a trace file is chosen; else the device itself.
std::unique_ptr<ByteDevice> TracedDevice(std::unique_ptr<ByteDevice> device);

} // namespace skz
