#pragma once

// Starting the separate graph viewer "Graphic" without waiting for it.

#include <QString>

namespace skz {

// "Graphic" with the platform's executable suffix.
QString ViewerProgramName();

struct ViewerStart {
    bool started = false;
    QString command; // what was started, or looked for
    QString reason;  // the system's reason when it was not started
};

// Looks for the viewer beside the program first, then on the PATH, and starts it with no
// arguments in the program's working folder. Returns at once.
ViewerStart StartViewer();

} // namespace skz
