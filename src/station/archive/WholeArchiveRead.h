#pragma once

// An archive read run to its end without a window: the record wait stepped to its end and
// the read stepped record by record, each cut short by a stop as Escape cuts them in the
// window.

#include "link/archive/ArchiveSession.h"

#include <functional>

namespace skz {

// Whether the program was asked to stop.
using StopAsked = std::function<bool()>;

// The record wait's driver: steps the wait to its end; a stop cancels it.
ArchiveSession::WaitDriver WaitUntilStop(StopAsked stopAsked);

// Starts the read and steps it to its end; a stop cancels it. `afterStep` sees the summary
// after every step.
void ReadWholeArchive(ArchiveSession& session, const StopAsked& stopAsked,
                      const std::function<void(const ArchReadSummary&)>& afterStep = {});

} // namespace skz
