#pragma once

// The files skzctl writes, where "-" names standard output: the archive of "archive --out",
// the CSV of "archive --csv", the exports of "history --csv" and "--textres". Standard
// output takes the bytes the file would hold, on every platform alike.

#include "cli/common/Console.h"

#include <string>
#include <string_view>

namespace skz::cli {

// The file name that stands for standard output.
inline constexpr std::string_view STANDARD_OUTPUT = "-";

bool IsStandardOutput(std::string_view path);

// The output in a message: "standard output", or the file's name in quotes.
std::string OutputName(std::string_view path);

// Writes `bytes` to console.out when `path` is "-", else replaces the file with them in one
// step; empty on success, else why not.
std::string WriteOutput(const std::string& path, const std::string& bytes, const Console& console);

} // namespace skz::cli
