#pragma once

// QtGui lays a report's text out with the fonts of its platform, and a program that makes a
// report without showing a window (skzctl, the tests) chooses that platform before it makes
// its QGuiApplication. On Linux the offscreen platform: it needs no display, which a
// scheduled job or an SSH session lacks. On Windows the windows platform, the one shipped
// beside the programs: it opens no window unless asked, and its PDFs embed the system's
// TrueType fonts, where the offscreen platform of Windows embeds none.

#include <QString>

namespace skz::report {

// Sets the platform for the QGuiApplication to come. Empty when the platform can be loaded,
// else why not: Qt itself would stop the program with a box that waits for a click.
QString UseWindowlessPlatform();

} // namespace skz::report
