/*
 * Opens and syncs files through POSIX calls, leaving the returned streams for the caller to close.
 */
#include "proto/presets/FileOpen.h"

#include <fcntl.h>
#include <unistd.h>

namespace skz {

std::FILE* OpenForReading(const std::filesystem::path& file) {
    return std::fopen(file.c_str(), "rb");
}

std::FILE* CreateNewFile(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(descriptor, "wb");
    if (stream == nullptr) {
        ::close(descriptor);
    }
    return stream;
}

// fsync does not see bytes still in the stream's buffer; call fflush first.
bool FlushToDisk(std::FILE* file) {
    return ::fsync(::fileno(file)) == 0;
}

} // namespace skz
