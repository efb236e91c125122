#pragma once

// What skzctl archive and the sweep's archive read share: the record wait that a stop
// signal cancels, and the rule for clearing the station's archive after a read.

#include "cli/common/CommandLine.h"
#include "link/archive/ArchiveSession.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skz::cli {

// Steps the record wait to its end; a stop signal cancels it, as Escape does in the window.
void DriveWaitUntilStop(RequestRunner& runner);

// Starts the read and steps it to its end; a stop signal cancels it. `afterStep` sees the
// summary after every step.
void ReadWholeArchive(ArchiveSession& session,
                      const std::function<void(const ArchReadSummary&)>& afterStep = {});

// The sweep's --end-after-silence when none is given.
inline constexpr std::string_view DEFAULT_SWEEP_SILENCE_SECONDS = "2";
// The longest --end-after-silence, in seconds.
inline constexpr std::uint64_t MAX_SILENCE_SECONDS = 600;

// How the read ended, as the sweep's rows and skzctl archive name it: "full" (the station's
// own end), "silence" (--end-after-silence), "stopped", "file-failed"; empty while it runs.
std::string ReadEndName(ArchReadEnd end);

// The silence after which the read ends (--end-after-silence, else `fallback` seconds);
// none for 0 or an empty fallback, and none with --clear: a read that clears waits for the
// station's own end.
std::optional<std::chrono::milliseconds> SilenceEndOf(const Invocation& invocation,
                                                      std::string_view fallback);

// Why the station's archive must not be cleared after this read; empty when the read
// reached the end of the archive, every record went into the file, none was rejected and
// no stop was asked.
std::string ArchiveClearRefusal(const ArchReadSummary& summary);

} // namespace skz::cli
