#pragma once

// Standard output and error on a console. A console shows characters: on Windows the UTF-8
// that skzctl writes to std::cout and std::cerr goes to a console as UTF-16 through the
// console's own writer, while a file or a pipe takes the UTF-8 bytes as on Linux. A POSIX
// terminal takes the bytes as they are.

namespace skz::cli {

// Call once at the start, after UseBinaryStandardStreams(); lasts until the process ends.
void UseConsoleText();

// Standard error is a console or a terminal: a progress line may go there.
bool StandardErrorIsATerminal();

} // namespace skz::cli
