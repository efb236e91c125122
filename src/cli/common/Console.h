#pragma once

// Where a command's output goes, and the things every station command shares.

#include "cli/common/CommandLine.h"
#include "station/call/StationCall.h"

#include <ostream>
#include <string>
#include <string_view>

namespace skz::cli {

inline constexpr std::string_view DEFAULT_SPEED = "9600";

struct Console {
    std::ostream& out;
    std::ostream& err;
    // Standard error is a terminal: a progress line may go there.
    bool errIsTerminal = false;
    // The decimal separator of the user's locale, for text output and the archive file.
    std::string decimalSeparator = ".";

    // One line "skzctl: <text>" on standard error.
    void Error(std::string_view text) const;
};

CallTarget TargetOf(const Invocation& invocation);

// The line of this run's calls: the trace file of --trace, trace problems on standard error,
// waits cut by a stop signal.
LineChoice LineChoiceOf(const Invocation& invocation, const Console& console);

// The exit status of a dial that did not connect, after reporting why.
int DialFailed(const StationCall& call, CallResult result, const Console& console);

// The exit status once a command has finished with `status`: 128 + the signal when a stop
// signal came meanwhile.
int AfterStop(int status);

} // namespace skz::cli
