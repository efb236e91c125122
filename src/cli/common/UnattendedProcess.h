#pragma once

// skzctl runs in scheduled jobs, with no one to click: a fault never waits on a box. On
// Windows the system's own boxes (a critical error, the report of a crash) are turned off,
// and Qt's messages go to standard error, not to a debugger's output that no one reads; a
// fatal one ends skzctl with status 1. A POSIX system shows no box, and Qt writes its messages
// to standard error already.

namespace skz::cli {

// Call first, before any Qt application is made.
void RunUnattended();

} // namespace skz::cli
