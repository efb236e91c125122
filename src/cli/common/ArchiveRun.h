#pragma once

// What skzctl archive and the sweep's archive read share: the read's end and silence
// options, and the words for a refused clear of the station's archive.

#include "cli/common/CommandLine.h"
#include "link/archive/ArchiveSession.h"
#include "station/archive/ArchiveClear.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace skz::cli {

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

// Why the station's archive is not cleared, in a phrase after "not cleared: "; empty when
// it may be.
std::string ClearRefusalText(const ClearDecision& decision);

} // namespace skz::cli
