#pragma once

// skzctl's arguments in UTF-8, as every file name and text of the program is held. On Windows
// the C runtime's argv is in the ANSI code page (1251 on a Russian Windows), which cannot
// hold every name and is not UTF-8: there the arguments come from the system's wide command
// line instead.

#include <string>
#include <vector>

namespace skz::cli {

// The arguments without the program's name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The arguments of a wide command line, the program's name first, in UTF-8 without the
// program's name; a UTF-16 unit that is half of no pair becomes "?", which no Windows file
// name holds, so that such a name is refused rather than made anew.
std::vector<std::string> Utf8Arguments(const std::vector<std::u16string>& wide);

} // namespace skz::cli
