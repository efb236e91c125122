#pragma once

// One call of a sweep, as a modem's worker makes it: dial; read the live values and the
// station number; set the station's clock (if asked); read the archive (if asked), handing
// every record on as it arrives; clear the archive (if asked) only when the read reached the
// end, no record was rejected and the sweep confirms every record stored; hang up. The
// result is typed; the sweep words it for its rows.

#include "link/archive/ArchiveSession.h"
#include "station/archive/ArchiveClear.h"
#include "station/call/StationCall.h"
#include "station/values/StationValues.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skz {

enum class SweepOutcome {
    Ok,
    NoConnection, // the dial did not connect
    NoAnswer,     // the station did not answer a request
    Rejected,     // the station's answer failed its checks
    FileFailed,   // the archive file could not be written
    Stopped,      // a stop was asked
    // The modem's port could not be opened: nothing was dialled.
    PortFailed,
};

// The outcomes' names, as the sweep's rows and the shared queue's calls keep them.
inline constexpr std::string_view OUTCOME_OK = "ok";
inline constexpr std::string_view OUTCOME_NO_CONNECTION = "no-connection";
inline constexpr std::string_view OUTCOME_NO_ANSWER = "no-answer";
inline constexpr std::string_view OUTCOME_REJECTED = "rejected";
inline constexpr std::string_view OUTCOME_FILE_FAILED = "file-failed";
inline constexpr std::string_view OUTCOME_STOPPED = "stopped";
// The modem's port could not be opened: nothing was dialled. Never in a row: the sweep
// leaves the modem out and the station waits for another.
inline constexpr std::string_view OUTCOME_PORT_FAILED = "port-failed";
// A queue's call whose collector's lease lapsed.
inline constexpr std::string_view OUTCOME_LAPSED = "lapsed";

struct SweepCallOptions {
    std::string port;
    bool archive = false;
    // Where each station's archive file stays, as ArchiveFileName(phone); empty: a
    // temporary file.
    std::string archiveDir;
    bool syncClock = false;
    bool clear = false;
    // The read ends at this silence once a record has come; none: the station's own end.
    std::optional<std::chrono::milliseconds> endAfterSilence;
    std::string decimalSeparator = ".";
    LineChoice line;
};

enum class ClockDone { NotAsked, Set, Failed };

struct SweepCallResult {
    SweepOutcome outcome = SweepOutcome::Ok;
    DialFailure dial;                      // how the dial ended
    std::optional<ReadOutcome> failedRead; // the values' or the clock's failed exchange
    std::int64_t durationMs = 0;
    // The live values and the station number, when they were read.
    std::optional<LiveValues> live;
    std::int32_t stationNumber = 0;
    ClockDone clock = ClockDone::NotAsked;
    // The archive read's summary, when there was one.
    std::optional<ArchReadSummary> archive;
    // The clear, when it was asked after a read: refused with a reason, or sent.
    std::optional<ClearDecision> clear;
    bool clearConfirmed = false; // the station echoed the clear
};

// Windows refuses '*' in a file name.
#ifdef _WIN32
inline constexpr bool STAR_IN_FILE_NAMES = false;
#else
inline constexpr bool STAR_IN_FILE_NAMES = true;
#endif

// The file name of a station's archive in the archive folder: the phone with every
// character but digits, letters, '+', '*' (where file names may hold it), '#' and '-' made
// '_', so that no phone names another folder; then ".txt".
std::string ArchiveFileName(std::string_view phone);

// Asked after a complete read with no record rejected: may the archive be cleared?
using ClearPermission = std::function<bool(const ArchReadSummary& summary)>;

SweepCallResult RunSweepCall(const SweepCallOptions& options, const std::string& phone,
                             const std::string& speed,
                             const ArchiveSession::RecordHandler& onRecord,
                             const ClearPermission& mayClear);

} // namespace skz
