#pragma once

// The station history as skzctl finds it, and the day the years of a read are assigned
// against.

#include "cli/common/CommandLine.h"
#include "cli/common/Console.h"
#include "report/ArchiveFileBytes.h"
#include "store/Database.h"
#include "store/DatabaseLocation.h"
#include "store/OpenError.h"
#include "store/StoreError.h"

#include <QByteArray>
#include <chrono>
#include <memory>
#include <string>

namespace skz::cli {

// --db when given, else Database= of [HISTORY] in "Preset.ini" of the working folder, else
// the default file in the user's data folder.
store::LocationChoice DatabaseLocationOf(const Invocation& invocation);

// The history opened; none, with the reason on standard error, when it cannot be.
std::unique_ptr<store::Database> OpenDatabase(const Invocation& invocation, const Console& console);

// Why the history could not be opened, or its location names no usable database, in
// skzctl's words: "cannot open the history database \"…\": …" and the like.
std::string OpenProblem(const store::OpenError& error);
// The history's fault in skzctl's words: the database's own, why it could not be opened (as
// OpenProblem), or "the history holds no station 0999; …".
std::string StoreProblem(const store::StoreError& error);
// A read of the history that failed: "cannot read the history: " before the database's words;
// a station the history does not hold is named as StoreProblem does.
std::string DatabaseReadProblem(const store::StoreError& error);

struct FileText {
    QByteArray bytes;
    std::string error; // empty when read
};
FileText ReadArchiveFile(const std::string& path);
// Why an archive file gives no records, in skzctl's words; `fault` None: it holds none.
std::string ArchiveFileProblem(report::ArchiveFileFault fault, const std::string& path,
                               const QString& reason);

// Replaces the file with `bytes` in one step; empty on success, else why not.
std::string WriteWholeFile(const std::string& path, const std::string& bytes);

} // namespace skz::cli
