#pragma once

// skzctl's sweep of a fleet over a pool of modems, and its shared queue; each returns its exit
// status.

#include "cli/common/CommandLine.h"
#include "cli/common/Console.h"

#include <string>

namespace skz::cli {

int RunSweep(const Invocation& invocation, const Console& console);
// One modem of a sweep's pool, in a process of its own.
int RunSweepWorker(const Invocation& invocation, const Console& console);
int RunQueue(const Invocation& invocation, const Console& console);
// The collector's name when --collector is not given: the machine's host name.
std::string DefaultCollector();

} // namespace skz::cli
