/*
 * Redraws a status line by means of a carriage return and ends it once.
 */
#include "cli/common/ProgressLine.h"

namespace skz::cli {

void ProgressLine::Show(std::string_view text) {
    if (!console_.errIsTerminal) {
        return;
    }
    // The two spaces cover what is left of a text up to two characters longer.
    console_.err << "\r" << text << "  " << std::flush;
    shown_ = true;
}

void ProgressLine::Clear() {
    if (shown_) {
        console_.err << "\n" << std::flush;
        shown_ = false;
    }
}

} // namespace skz::cli
