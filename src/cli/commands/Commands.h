/*
 * Declares the entry points behind the command names, all of one shape: options come in through
 * the invocation, output goes through the console, and the result is a process exit status.
 */
#pragma once

// skzctl's commands; each returns its exit status. The sweep's are in SweepCommands.h.

#include "cli/common/CommandLine.h"
#include "cli/common/Console.h"

namespace skz::cli {

int RunPorts(const Invocation& invocation, const Console& console);
int RunLive(const Invocation& invocation, const Console& console);
int RunSettings(const Invocation& invocation, const Console& console);
int RunSyncClock(const Invocation& invocation, const Console& console);
int RunArchive(const Invocation& invocation, const Console& console);
int RunImport(const Invocation& invocation, const Console& console);
int RunHistory(const Invocation& invocation, const Console& console);
int RunReport(const Invocation& invocation, const Console& console);
// With --exceptions, finding stations in exception gives a status of its own, apart from success
// and failure.
int RunFleet(const Invocation& invocation, const Console& console);
int RunSet(const Invocation& invocation, const Console& console);
int RunUssd(const Invocation& invocation, const Console& console);

} // namespace skz::cli
