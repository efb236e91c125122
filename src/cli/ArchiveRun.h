#pragma once

// What skzctl archive and the sweep's archive read share: the record wait that a stop
// signal cancels, and the rule for clearing the station's archive after a read.

#include "link/archive/ArchiveSession.h"

#include <functional>
#include <string>

namespace skz::cli {

// Steps the record wait to its end; a stop signal cancels it, as Escape does in the window.
void DriveWaitUntilStop(RequestRunner& runner);

// Starts the read and steps it to its end; a stop signal cancels it. `afterStep` sees the
// summary after every step.
void ReadWholeArchive(ArchiveSession& session,
                      const std::function<void(const ArchReadSummary&)>& afterStep = {});

// Why the station's archive must not be cleared after this read; empty when the read
// reached the end of the archive, every record went into the file, none was rejected and
// no stop was asked.
std::string ArchiveClearRefusal(const ArchReadSummary& summary);

} // namespace skz::cli
