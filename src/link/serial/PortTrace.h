#pragma once

// Whether the ports a station session opens are traced, and where: to the file its choice
// names (skzctl --trace), else to the file that "Preset.ini" names with File= in section
// TRACE. Nothing is traced when neither names one. Each opening appends to the file.

#include "link/serial/ByteDevice.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace skz {

struct TraceChoice {
    // Empty: the choice of "Preset.ini".
    std::string file;
    // Receives the report of a trace file that cannot be written (its name and the system's
    // reason). Without one the report goes to the Qt warning output.
    std::function<void(const std::string&)> problem;
};

// One session's trace. A file that has failed is reported once and not tried again by the
// session.
class PortTrace {
public:
    void Choose(TraceChoice choice);

    // The device inside a trace when a trace file is chosen; else the device itself. The
    // trace reports its problems here: it must not outlive this object.
    std::unique_ptr<ByteDevice> Around(std::unique_ptr<ByteDevice> device);

private:
    void Report(const std::string& file, const std::string& problem);

    TraceChoice choice_;
    std::set<std::string> failed_;
};

} // namespace skz
