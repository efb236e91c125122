#pragma once

// A far end on a MemoryLine that answers each line the program completes (at its LF) with
// the next text of a list; the last one repeats, an empty one is silence.

#include "MemoryLine.h"

#include <string>
#include <vector>

namespace skz::test {

class LineAnswerer {
public:
    LineAnswerer(MemoryLine& line, std::vector<std::string> answers,
                 std::chrono::milliseconds delay = 30ms);

    // The lines received, each with its CR LF.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    MemoryLine& line_;
    std::vector<std::string> answers_;
    std::chrono::milliseconds delay_;
    std::vector<std::string> lines_;
    std::string pending_;
};

} // namespace skz::test
