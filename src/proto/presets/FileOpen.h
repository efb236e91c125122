#pragma once

// Opening a whole file as the platform does it right: wide names on Windows, the C runtime's
// documented modes only, and an exclusive create that fails rather than reuse a file.

#include <cstdio>
#include <filesystem>

namespace skz {

// The file opened for reading bytes, or nullptr with errno set.
std::FILE* OpenForReading(const std::filesystem::path& file);

// A new file opened for writing bytes, or nullptr with errno set; EEXIST when a file (or
// anything else) of that name is already there, which is then left as it is.
std::FILE* CreateNewFile(const std::filesystem::path& file);

// Asks the system to put the file's bytes on the disk; the standard library can flush only
// its own buffer.
bool FlushToDisk(std::FILE* file);

} // namespace skz
