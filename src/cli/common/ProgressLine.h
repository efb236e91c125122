#pragma once

// A line on standard error that a command keeps rewriting while it works, only when standard
// error is a terminal; ended with a line end when the work is done.

#include "cli/common/Console.h"

#include <string_view>

namespace skz::cli {

class ProgressLine {
public:
    explicit ProgressLine(const Console& console) : console_(console) {}
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Writes `text` over the line shown.
    void Show(std::string_view text);
    // Ends the line shown, if any.
    void Clear();

private:
    const Console& console_;
    bool shown_ = false;
};

} // namespace skz::cli
