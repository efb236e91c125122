#pragma once

// A file read and written as one piece: the INI reader/writer's only contact with the disk.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace skz {

// The file's bytes, or an empty text when there is no file of that name. Throws
// std::system_error when the file exists but cannot be read, or holds more than maxSize bytes.
std::string ReadWholeFileIfPresent(const std::filesystem::path& file, std::size_t maxSize);

// Gives the file this content so that the disk holds either the old or the new content, never a
// part of it: the content goes to a new file beside it, is flushed to the disk, and that file is
// then renamed over the old one. Throws std::system_error when any step fails; the old file is
// then left as it was and the new one removed.
void ReplaceWholeFile(const std::filesystem::path& file, std::string_view content);

} // namespace skz
