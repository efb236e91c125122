/*
 * Sends finished output either to the console's output stream or to a file replaced as a whole,
 * and names that destination in messages.
 */
#include "cli/common/OutputFile.h"

#include "cli/common/DatabaseAccess.h"
#include "proto/text/EscapedText.h"

namespace skz::cli {

bool IsStandardOutput(std::string_view path) {
    return path == STANDARD_OUTPUT;
}

std::string OutputName(std::string_view path) {
    return IsStandardOutput(path) ? std::string("standard output") : Quoted(path);
}

std::string WriteOutput(const std::string& path, const std::string& bytes, const Console& console) {
    if (!IsStandardOutput(path)) {
        return WriteWholeFile(path, bytes);
    }
    // The flush brings a failed write to light here, before success is returned.
    if (!(console.out << bytes << std::flush)) {
        return "cannot write to standard output";
    }
    return {};
}

} // namespace skz::cli
