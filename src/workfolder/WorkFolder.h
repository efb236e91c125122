#pragma once

// The folder the windows' programs work in, where "Preset.ini" and "TextRes.txt" are kept.

namespace skz {

// Called first by skz-remote and Graphic. On Windows a program started from its own folder
// (Explorer, a pinned icon, a Start-menu entry) moves to Documents\skz-remote, made at the
// first start: an all-users install folder cannot be written, and a user's files do not
// belong among the program's. Started elsewhere (a console), it keeps the current folder. On
// Linux the menu entries choose the folder and the programs keep the one they are given.
void SettleWorkFolder();

} // namespace skz
