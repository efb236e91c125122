// skzctl sweep-worker: one modem of a sweep's pool, in a process of its own, so that the
// link's single port and request state serve one modem as they do in the windows. It reads
// "call" lines on standard input and makes the calls one after the other on its --port,
// sending every archive record and the end of every call back on standard output (see
// WorkerLine.h). It first opens its port once and says "ready", or why the port cannot be
// opened. It ends when its input ends or a stop signal came.

#include "cli/common/ArchiveRun.h"
#include "cli/common/CallProblem.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/StopSignals.h"
#include "cli/sweep/SweepCallWords.h"
#include "cli/sweep/SweepCommands.h"
#include "cli/sweep/WorkerLine.h"

#include <csignal>
#include <iostream>

namespace skz::cli {

int RunSweepWorker(const Invocation& invocation, const Console& console) {
#ifndef _WIN32
    // Should the sweep be gone, a write to it fails instead of ending the worker in the
    // middle of a call that would then stay up.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // The sweep passes a stop on once; whatever comes after it, the call is hung up.
    IgnoreRepeatedStops();
    SweepCallOptions options;
    options.port = invocation.Value("port");
    options.archive = invocation.Has("archive") || invocation.Has("archive-dir");
    options.archiveDir = invocation.Value("archive-dir");
    options.syncClock = invocation.Has("sync-clock");
    options.clear = invocation.Has("clear");
    options.endAfterSilence = SilenceEndOf(invocation, {});
    options.decimalSeparator = console.decimalSeparator;
    options.line = LineChoiceOf(invocation, console);
    const auto send = [&console](const std::vector<std::string>& fields) {
        console.out << WorkerLine(fields) << std::flush;
    };
    // The port opened once first, so that a modem that cannot be used is known before any
    // station is given to it.
    {
        // Closed again at the end of the block: each call opens the port itself.
        StationSession probe;
        UseLine(probe, options.line);
        if (!probe.OpenPort(options.port, DEFAULT_SPEED)) {
            send({std::string(OUTCOME_PORT_FAILED),
                  PortProblem(options.port, probe.LastPortOpenFailure())});
            return EXIT_PORT;
        }
    }
    send({"ready"});
    std::string line;
    while (StopSignal() == 0 && std::getline(std::cin, line)) {
        const auto fields = WorkerFields(line);
        if (fields.size() != 4 || fields[0] != "call") {
            console.Error("sweep-worker: not a call: " + line);
            continue;
        }
        const std::string& station = fields[1];
        const auto onRecord = [&](const ArchRecordLines& record) {
            send({"record", station, std::string(record.fileLine)});
        };
        const auto mayClear = [&](const ArchReadSummary& summary) {
            send({"stored?", station, std::to_string(summary.records),
                  std::to_string(summary.rejected)});
            std::string answer;
            return std::getline(std::cin, answer) &&
                   WorkerFields(answer) == std::vector<std::string>{"clear", station};
        };
        const CallDone done = {
            station, WordedCall(RunSweepCall(options, fields[2], fields[3], onRecord, mayClear))};
        console.out << DoneLine(done) << std::flush;
    }
    return AfterStop(EXIT_DONE);
}

} // namespace skz::cli
