#pragma once

// What a report is made from: a list of a station's records and a description of where they
// came from. An archive file gives one (ArchiveFileInput.h); a station's history gives
// another the same way.

#include "analysis/StationAnalysis.h"

#include <optional>
#include <string>
#include <vector>

namespace skz::report {

struct ReportSource {
    enum class Kind { File, Database };
    Kind kind = Kind::File;
    // The file's path, or the history's reads ("3 чтения с 01.03.2025 по 10.03.2025").
    std::string description;
    std::string sha256; // of the file, in lower-case hexadecimal; empty for a history
    // Empty when not known (an archive file carries neither).
    std::string stationNumber;
    std::string stationName;
    std::string phone; // the number the station is dialled at, which keys its history
    // Why the archiving period is not the station's (a history whose reads disagree on it);
    // empty when there is nothing to add.
    std::string periodNote;
};

struct ReportInput {
    std::vector<analysis::StationRecord> records;
    // The archiving period read from the station with the archive, when known.
    std::optional<std::int64_t> stationPeriod;
    ReportSource source;
};

// Everything a report shows: the figures and where they came from.
struct ReportDocument {
    analysis::StationAnalysis analysis;
    ReportSource source;
    std::string version;      // the program's
    analysis::Time generated; // the report's time, wall clock
};

ReportDocument MakeReportDocument(const ReportInput& input,
                                  const analysis::AnalysisRequest& request,
                                  analysis::Time generated);

// The program's version as the package gives it.
std::string ProgramVersion();

} // namespace skz::report
