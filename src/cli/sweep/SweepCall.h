#pragma once

// One call of a sweep, as a modem worker makes it: dial; read the live values and the
// station number; set the station's clock (--sync-clock); read the archive (--archive),
// handing every record on as it arrives; clear the archive (--clear) only when the read
// reached the end, no record was rejected and the sweep confirms every record stored;
// hang up.

#include "cli/common/StationCall.h"
#include "link/archive/ArchiveSession.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

// The outcomes of a call, as the sweep's rows name them.
inline constexpr std::string_view OUTCOME_OK = "ok";
inline constexpr std::string_view OUTCOME_NO_CONNECTION = "no-connection";
inline constexpr std::string_view OUTCOME_NO_ANSWER = "no-answer";
inline constexpr std::string_view OUTCOME_REJECTED = "rejected";
inline constexpr std::string_view OUTCOME_FILE_FAILED = "file-failed";
inline constexpr std::string_view OUTCOME_STOPPED = "stopped";
// The modem's port could not be opened: nothing was dialled. Never in a row: the sweep
// leaves the modem out and the station waits for another.
inline constexpr std::string_view OUTCOME_PORT_FAILED = "port-failed";

struct SweepCallOptions {
    std::string port;
    bool archive = false;
    // Where each station's archive file stays, as <phone>.txt; empty: a temporary file.
    std::string archiveDir;
    bool syncClock = false;
    bool clear = false;
    // The read ends at this silence once a record has come; none: the station's own end.
    std::optional<std::chrono::milliseconds> endAfterSilence;
    std::string decimalSeparator = ".";
    LineChoice line;
};

struct SweepCallReport {
    std::string outcome;
    std::string problem; // why the outcome is not ok, in a sentence
    std::int64_t durationMs = 0;
    std::int32_t records = 0;
    std::int32_t rejected = 0;
    std::string clock;   // "set", the failure, or empty when not asked
    std::string clear;   // "cleared", why not, or empty when not asked
    std::string readEnd; // how the archive read ended (ReadEndName), empty without one
    // The station number then the live values; empty unless they were read.
    std::vector<std::string> values;
};

// The file name of a station's archive in --archive-dir: the phone with every character
// but digits, letters, '+', '*', '#' and '-' made '_', so that no phone names another
// folder; then ".txt".
std::string ArchiveFileName(std::string_view phone);

// Asked after a complete read with no record rejected: may the archive be cleared?
using ClearPermission = std::function<bool(const ArchReadSummary& summary)>;

SweepCallReport RunSweepCall(const SweepCallOptions& options, const std::string& phone,
                             const std::string& speed,
                             const ArchiveSession::RecordHandler& onRecord,
                             const ClearPermission& mayClear);

} // namespace skz::cli
