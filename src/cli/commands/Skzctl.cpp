/*
 * Runs one skzctl command from its arguments to its exit status. The arguments are parsed first; a
 * parse error or a request for help ends there, before signals are caught or any command starts.
 * Otherwise the streams and the system's decimal separator are bundled into a console, and the
 * dispatcher passes it with the invocation to the chosen command, whose status is returned
 * unchanged.
 */
#include "cli/commands/Skzctl.h"

#include "cli/commands/Commands.h"
#include "cli/commands/HelpText.h"
#include "cli/common/ConsoleStreams.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/StopSignals.h"
#include "cli/sweep/SweepCommands.h"

#include <QLocale>

namespace skz::cli {

namespace {

int Dispatch(const Invocation& invocation, const Console& console) {
    switch (invocation.command) {
    case Command::Ports:
        return RunPorts(invocation, console);
    case Command::Live:
        return RunLive(invocation, console);
    case Command::Settings:
        return RunSettings(invocation, console);
    case Command::Archive:
        return RunArchive(invocation, console);
    case Command::SyncClock:
        return RunSyncClock(invocation, console);
    case Command::Sweep:
        return RunSweep(invocation, console);
    case Command::SweepWorker:
        return RunSweepWorker(invocation, console);
    case Command::Queue:
        return RunQueue(invocation, console);
    case Command::Import:
        return RunImport(invocation, console);
    case Command::History:
        return RunHistory(invocation, console);
    case Command::Report:
        return RunReport(invocation, console);
    case Command::Fleet:
        return RunFleet(invocation, console);
    case Command::Set:
        return RunSet(invocation, console);
    case Command::Ussd:
        return RunUssd(invocation, console);
    case Command::None:
        // Without a command and without a request for help there is nothing to run, so this ends
        // as a usage error.
        break;
    }
    return EXIT_USAGE;
}

} // namespace

int RunSkzctl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    const Invocation& invocation = parsed.invocation;
    if (!parsed.error.empty()) {
        err << "skzctl: " << parsed.error << "\nTry \"skzctl --help\".\n";
        return EXIT_USAGE;
    }
    // Help comes before the dispatch, so "--help" with a command prints its text and does not run
    // it.
    if (invocation.help) {
        out << CommandHelp(invocation.command);
        return EXIT_DONE;
    }
    const Console console{out, err, StandardErrorIsATerminal(),
                          QLocale::system().decimalPoint().toStdString()};
    // Installed before the dispatch, so that commands can poll StopSignal and hang up in order.
    CatchStopSignals();
    // A fault that escapes a command unwinds through its call, which hangs up on the way: a
    // data call must not stay up, and billed, because the program ended.
    try {
        return Dispatch(invocation, console);
    } catch (const std::exception& fault) {
        console.Error(std::string("stopped by a fault: ") + fault.what());
    } catch (...) {
        console.Error("stopped by a fault of unknown kind");
    }
    // Reached only after a caught fault, which has been reported by then.
    return EXIT_FAILED;
}

} // namespace skz::cli
