/*
 * Turns a parsed command line into the target and line settings of a station call, and a failed
 * call into a message and an exit status.
 */
#include "cli/common/Console.h"

#include "cli/common/CallProblem.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/StopSignals.h"

namespace skz::cli {

void Console::Error(std::string_view text) const {
    err << "skzctl: " << text << "\n" << std::flush;
}

CallTarget TargetOf(const Invocation& invocation) {
    return {invocation.Value("port"), invocation.Value("speed", DEFAULT_SPEED),
            invocation.Value("phone")};
}

// The trace callback keeps a reference to `console`, so the console must outlive the returned
// choice.
LineChoice LineChoiceOf(const Invocation& invocation, const Console& console) {
    LineChoice line;
    line.stopAsked = StopSignalled;
    line.trace = {invocation.Value("trace"),
                  [&console](const std::string& problem) { console.Error(problem); }};
    return line;
}

int DialFailed(const StationCall& call, CallResult result, const Console& console) {
    console.Error(DialProblem(call.Failure()));
    switch (result) {
    case CallResult::PortFailed:
        return EXIT_PORT;
    case CallResult::Stopped:
        return AfterStop(EXIT_FAILED);
    case CallResult::NotConnected:
    case CallResult::Connected:
        break;
    }
    return EXIT_FAILED;
}

int AfterStop(int status) {
    // A stop signal overrides `status`, even a successful one: signal 2 gives 128 + 2 = 130.
    return StopSignal() != 0 ? EXIT_SIGNAL_BASE + StopSignal() : status;
}

} // namespace skz::cli
