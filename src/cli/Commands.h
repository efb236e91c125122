#pragma once

// skzctl's commands; each returns its exit status.

#include "cli/CommandLine.h"
#include "cli/Console.h"

namespace skz::cli {

int RunPorts(const Invocation& invocation, const Console& console);
int RunLive(const Invocation& invocation, const Console& console);
int RunSettings(const Invocation& invocation, const Console& console);
int RunSyncClock(const Invocation& invocation, const Console& console);
int RunArchive(const Invocation& invocation, const Console& console);
int RunSweep(const Invocation& invocation, const Console& console);
// The collector's name when --collector is not given: the machine's host name.
std::string DefaultCollector();

int RunQueue(const Invocation& invocation, const Console& console);
int RunSweepWorker(const Invocation& invocation, const Console& console);
int RunImport(const Invocation& invocation, const Console& console);
int RunHistory(const Invocation& invocation, const Console& console);
int RunReport(const Invocation& invocation, const Console& console);
int RunSet(const Invocation& invocation, const Console& console);
int RunUssd(const Invocation& invocation, const Console& console);

} // namespace skz::cli
