/*
 * Reads a file into memory up to a size limit, and replaces a file by way of a temporary one
 * beside it. Both paths turn C library failures into std::system_error, taking errno right after
 * the failing call, before cleanup can change it. Replacing must go in order: create, write,
 * flush, close, rename. A failure after the temporary file is created removes it before the error
 * is thrown.
 */
#include "proto/presets/WholeFile.h"

#include "proto/presets/FileOpen.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

namespace skz {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::string Quoted(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

// errno of a failed call; a call that failed without saying why counts as an I/O error.
int FailureCode() {
    return errno != 0 ? errno : EIO;
}

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// A name beside the file that no other writer picks, so two running programs never share it.
std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    std::random_device random;
    const unsigned long long tag = (static_cast<unsigned long long>(random()) << 32) ^ random();
    // A 64-bit tag has at most 16 hex digits, so to_chars always has room.
    std::array<char, 16> hex{};
    char* end = std::to_chars(hex.data(), hex.data() + hex.size(), tag, 16).ptr;
    std::filesystem::path temporary = file;
    temporary += "." + std::string(hex.data(), end) + ".tmp";
    return temporary;
}

// Takes the error code overload so that a failed removal does not throw and hide the error being
// reported.
void RemoveQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

} // namespace

std::string ReadWholeFileIfPresent(const std::filesystem::path& file, std::size_t maxSize) {
    const FileHandle handle(OpenForReading(file));
    if (!handle) {
        const int error = FailureCode();
        if (error == ENOENT) {
            return {};
        }
        ThrowErrno(error, "Cannot open " + Quoted(file));
    }
    std::string content;
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    do {
        got = std::fread(chunk.data(), 1, chunk.size(), handle.get());
        // content never grows past maxSize, so the subtraction cannot wrap below zero. With a
        // limit of 10 and 8 bytes held, a chunk of 3 exceeds the 2 left and throws before it is
        // appended.
        if (got > maxSize - content.size()) {
            throw std::system_error(std::make_error_code(std::errc::file_too_large),
                                    "Cannot read " + Quoted(file) + ": more than " +
                                        std::to_string(maxSize) + " bytes");
        }
        content.append(chunk.data(), got);
    } while (got == chunk.size());
    // A short read ends the loop both at the end of the file and on an error; only ferror tells
    // them apart.
    if (std::ferror(handle.get()) != 0) {
        ThrowErrno(FailureCode(), "Cannot read " + Quoted(file));
    }
    return content;
}

void ReplaceWholeFile(const std::filesystem::path& file, std::string_view content) {
    const std::filesystem::path temporary = TemporaryBeside(file);
    // Fails rather than write into a file that is already there.
    std::FILE* stream = CreateNewFile(temporary);
    if (stream == nullptr) {
        ThrowErrno(FailureCode(),
                   "Cannot write " + Quoted(file) + ": cannot create " + Quoted(temporary));
    }
    int error = 0;
    // The chain stops at the first failure, so errno belongs to that step. fflush has to come
    // before FlushToDisk, since bytes still in the stream's buffer have not reached the system.
    if (std::fwrite(content.data(), 1, content.size(), stream) != content.size() ||
        std::fflush(stream) != 0 || !FlushToDisk(stream)) {
        error = FailureCode();
    }
    // The stream is closed on success and failure alike, and ahead of the rename or removal. A
    // close error counts only if no earlier one is held.
    if (std::fclose(stream) != 0 && error == 0) {
        error = FailureCode();
    }
    if (error != 0) {
        RemoveQuietly(temporary);
        ThrowErrno(error, "Cannot write " + Quoted(file));
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, file, renameError);
    if (renameError) {
        RemoveQuietly(temporary);
        throw std::system_error(renameError,
                                "Cannot replace " + Quoted(file) + " by " + Quoted(temporary));
    }
}

} // namespace skz
