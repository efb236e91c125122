// The commands that dial, read or set a few registers, hang up and print: live, settings,
// sync-clock; and ports, which dials nothing.

#include "cli/commands/Commands.h"
#include "cli/commands/PortsListing.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/OutputForms.h"
#include "cli/common/StationReads.h"
#include "cli/common/StopSignals.h"
#include "link/serial/PortList.h"
#include "proto/modbus/ModBusDef.h"
#include "proto/station/RegisterMap.h"
#include "station/settings/SettingsWrites.h"

#include <QDateTime>
#include <array>

namespace skz::cli {

namespace {

// Dials, reads with `read`, hangs up, then prints what `fields` makes of the values.
template <typename Values, typename Read, typename MakeFields>
int ReadAndPrint(const Invocation& invocation, const Console& console, Read read,
                 MakeFields fields) {
    // The call object holds the line for the whole function, and its session is used only after
    // Dial reports Connected.
    StationCall call(LineChoiceOf(invocation, console));
    const CallResult dialled = call.Dial(TargetOf(invocation));
    if (dialled != CallResult::Connected) {
        return DialFailed(call, dialled, console);
    }
    // These values reach `fields` only when the read reports Ok, so a partly filled set is not
    // printed.
    Values values;
    const ReadOutcome outcome = read(call.Session(), values);
    // Hanging up comes before checking and printing, so the line is not held while the output is
    // made.
    call.End();
    // The stop is checked before the read's own result, so a read cut short by a signal is
    // reported as stopped and not as a station fault.
    if (StopSignal() != 0) {
        console.Error("stopped");
        return AfterStop(EXIT_FAILED);
    }
    if (outcome.result != ReadResult::Ok) {
        console.Error(Describe(outcome));
        return EXIT_FAILED;
    }
    console.out << Render(FormatNamed(invocation.Value("format")), {fields(values)}, false,
                          console.decimalSeparator)
                << std::flush;
    return EXIT_DONE;
}

} // namespace

int RunPorts(const Invocation& invocation, const Console& console) {
    // The port list is made before the format is looked at, because only the text format swaps an
    // empty list for a message; the others still render zero rows for a script to parse.
    const std::vector<Fields> ports = PortsRecords(ListSerialPorts());
    const Format format = FormatNamed(invocation.Value("format"));
    if (ports.empty() && format == Format::Text) {
        console.err << "No serial ports found.\n";
        return EXIT_DONE;
    }
    console.out << Render(format, ports, true, console.decimalSeparator) << std::flush;
    return EXIT_DONE;
}

// Supplies the shared dial, read and print path with the reader and field maker for live values.
int RunLive(const Invocation& invocation, const Console& console) {
    return ReadAndPrint<LiveValues>(invocation, console, ReadLive, LiveFields);
}

int RunSettings(const Invocation& invocation, const Console& console) {
    return ReadAndPrint<SettingsValues>(invocation, console, ReadSettings, SettingsFields);
}

// Also serves "set clock", so a change here alters both commands.
int RunSyncClock(const Invocation& invocation, const Console& console) {
    StationCall call(LineChoiceOf(invocation, console));
    const CallResult dialled = call.Dial(TargetOf(invocation));
    if (dialled != CallResult::Connected) {
        return DialFailed(call, dialled, console);
    }
    // One reading of the PC's clock for both registers: time and date belong together.
    const ClockWrite clock =
        WriteClock(call.Session(), QDateTime::currentDateTime(), ClockPart::TimeAndDate);
    // As in the reads, the line is released first and a stop signal outranks the result of the
    // write.
    call.End();
    if (StopSignal() != 0) {
        console.Error("stopped");
        return AfterStop(EXIT_FAILED);
    }
    // Here 1 means that the write succeeded; with any other result the first failure is what gets
    // described.
    if (clock.outcome.result != 1) {
        console.Error(Describe(clock.outcome.firstFailure));
        return EXIT_FAILED;
    }
    const auto& written = clock.written;
    // Prints the values that were written, not a new reading of the clock: element 0 is the time,
    // element 1 the date.
    console.out << "Written:   " << UnpackDecimalPair(written[0].value, ':') << " "
                << UnpackDecimalPair(written[1].value, '.') << "\n"
                << std::flush;
    return EXIT_DONE;
}

} // namespace skz::cli
