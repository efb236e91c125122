#include "proto/presets/FileOpen.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

// msvcrt.dll, which this build links, knows no "x" mode of fopen (only the Universal CRT
// does); _O_EXCL of _wopen is its documented exclusive create. Names go to the system as the
// path's own wide characters, so no code page can change them.

namespace skz {

std::FILE* OpenForReading(const std::filesystem::path& file) {
    return ::_wfopen(file.c_str(), L"rb");
}

std::FILE* CreateNewFile(const std::filesystem::path& file) {
    const int descriptor =
        ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* stream = ::_fdopen(descriptor, "wb");
    if (stream == nullptr) {
        ::_close(descriptor);
    }
    return stream;
}

bool FlushToDisk(std::FILE* file) {
    return ::_commit(::_fileno(file)) == 0;
}

} // namespace skz
