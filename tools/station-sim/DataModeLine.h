#pragma once

// Lines the station receives in data mode: Modbus request frames and console lines.

#include "station-sim/BoundedLine.h"

#include <optional>
#include <string>

namespace skz::sim {

struct DataLine {
    enum class Kind { Frame, Console };
    Kind kind;
    // A frame from its ':' through CR LF; a console line without its line end.
    std::string text;
};

// A line ends at LF. NUL bytes are dropped. A ':' starts a frame, so anything ahead of it
// on the line is skipped. A line too long for the buffer is dropped whole.
class DataModeLine {
public:
    std::optional<DataLine> Receive(Byte byte);
    void Clear();

private:
    BoundedLine line_;
    bool frame_ = false;
};

} // namespace skz::sim
