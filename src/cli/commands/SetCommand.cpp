// set: writes one of the station's settings as the windows write it, after the same checks
// of the value: the set-point, the station number, an alarm phone, the energy counter, the
// archiving period, or the clock.

#include "cli/commands/Commands.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/StationReads.h"
#include "cli/common/StopSignals.h"
#include "proto/modbus/ModBusDef.h"
#include "proto/station/RegisterMap.h"
#include "proto/station/SettingsRules.h"
#include "proto/text/Decimal.h"
#include "station/setpoint/SetPointSequence.h"
#include "station/settings/SettingsWrites.h"

#include <array>
#include <cstdio>
#include <span>

namespace skz::cli {

namespace {

using namespace ModBusDef;

// What a set writes and what it prints once written; or why the command line cannot be used.
struct Plan {
    // Stays empty for a set-point, whose register value is known only after the station's status
    // has been read.
    std::vector<RegisterWrite> writes;
    std::string written;
    // A text here marks the plan as refused; RunSet tests it before dialling.
    std::string usage;
};

Plan Refused(std::string why) {
    return {{}, {}, std::move(why)};
}

// Needs at least one write. The range is made from the first and last registers alone, so the
// writes must be in ascending order without gaps: 10, 11, 12 gives "registers 10..12".
std::string RegistersOf(const std::vector<RegisterWrite>& writes) {
    const std::string first = std::to_string(writes.front().reg);
    return writes.size() == 1 ? "register " + first
                              : "registers " + first + ".." + std::to_string(writes.back().reg);
}

// Builds the message while `writes` is still intact and moves the list into the plan only at the
// end.
Plan Written(std::vector<RegisterWrite> writes, const std::string& what) {
    std::string written = what + " written to " + RegistersOf(writes) + ":";
    for (const auto& write : writes) {
        char hex[8];
        // The mask keeps the 16 bits of a register, so the text is at most 0xFFFF and fits the
        // buffer with its terminator: 26 prints as 0x001A and -1 as 0xFFFF.
        std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(write.value & 0xFFFF));
        written += std::string(" ") + hex;
    }
    return {std::move(writes), written + "\n", {}};
}

// args[0] is the word "number" itself, so a correct command has exactly two entries. A wrong count
// and a bad value end in the same refusal.
Plan StationNumber(const std::vector<std::string>& args) {
    const auto number = args.size() == 2 ? StationNumberValue(args[1]) : std::nullopt;
    if (!number) {
        return Refused("set number needs a whole number from 0 to " +
                       std::to_string(MAX_STATION_NUMBER));
    }
    return Written({{NAME_SKZ_REG, *number}}, "Station number " + std::to_string(*number));
}

Plan AlarmPhone(const std::vector<std::string>& args) {
    const auto k = args.size() == 3 ? DigitsValue(args[1], ALARM_PHONES) : std::nullopt;
    // The upper limit is handed to DigitsValue, but places are counted from 1, so 0 has to be
    // refused here.
    if (!k || *k == 0) {
        return Refused("set phone needs the phone's place, 1 to " + std::to_string(ALARM_PHONES) +
                       ", and a number");
    }
    const auto words = PackPhone(args[2]);
    if (!words) {
        return Refused("set phone needs a number of exactly ten digits, not \"" + args[2] + "\"");
    }
    // The place picks the first register, and PhoneWrites spreads the packed number from there.
    return Written(PhoneWrites(AlarmPhoneRegister(static_cast<int>(*k)), *words),
                   "Alarm phone " + std::to_string(*k) + " " + args[2]);
}

// The text is parsed first and then turned into the register count; a failure in either step
// leaves `count` empty and gives one refusal.
Plan Counter(const std::vector<std::string>& args) {
    const auto typed = args.size() == 2 ? TypedNumber(args[1]) : std::nullopt;
    const auto count = typed ? TypedKwhCount(*typed) : std::nullopt;
    if (!count) {
        return Refused("set counter needs the energy in kWh, from 0 to " +
                       std::to_string(static_cast<std::int64_t>(MAX_TYPED_KWH)));
    }
    // The count is in hundredths of a kWh, so the message shows both forms: a count of 12345 reads
    // as 123.45 kWh.
    return Written(CounterWrites(*count), "Energy counter " + FormatHundredths(*count, ".") +
                                              " kWh (count " + std::to_string(*count) + ")");
}

Plan Period(const std::vector<std::string>& args) {
    const auto seconds =
        args.size() == 2 ? DigitsValue(args[1], ARCHIVE_PERIODS.back()) : std::nullopt;
    // Being within the limit is not enough: the number must also be one of the listed periods, and
    // the refusal spells out that list.
    if (!seconds || !PeriodListIndex(static_cast<std::int32_t>(*seconds))) {
        std::string periods;
        for (const auto period : ARCHIVE_PERIODS) {
            periods += (periods.empty() ? "" : ", ") + std::to_string(period);
        }
        return Refused("set period needs one of the archiving periods " + periods + " (seconds)");
    }
    const auto value = static_cast<std::int32_t>(*seconds);
    return Written({{PERIOD_ARCHREFRESH, value}},
                   "Archiving period " + std::to_string(value) + " s");
}

// Reads the status word, then writes the set-point scaled for the stabilisation mode it
// names, as "Передать задание" does; `report` tells what was sent.
ReadOutcome WriteSetPoint(StationSession& session, double typed, std::string& report,
                          const Console& console) {
    // Shared by reference with the read and write steps below, so it ends up holding the result of
    // the last register access, which is what the caller receives.
    ReadOutcome outcome;
    std::string modeText;
    SetPointSteps steps;
    // A failed read returns nullopt to the sequence, while the reason stays in `outcome`.
    steps.status.readStatus = [&session, &outcome]() -> std::optional<std::int32_t> {
        std::array<std::int32_t, 1> status{};
        outcome = ReadRegisters(session, MODUL_1_STATUS, status);
        if (outcome.result != ReadResult::Ok) {
            return std::nullopt;
        }
        return status[0];
    };
    steps.status.showStatus = [&modeText](const StatusTexts& texts) { modeText = texts.modeCntrl; };
    steps.typed = [typed] { return std::optional(typed); };
    // Fills the report before the result of the write is known; RunSet prints it only after an Ok
    // outcome. A limited set-point shows both the typed and the limited value.
    steps.showPoint = [&](const SetPoint& point) {
        const std::string separator = console.decimalSeparator;
        report = "Stabilisation mode: " + modeText + "\nSet-point " +
                 FormatTwoDecimals(typed, separator) +
                 (point.limitedTo ? " limited to " + FormatTwoDecimals(*point.limitedTo, separator)
                                  : std::string()) +
                 ", sent as " + std::to_string(point.taskValue & 0xFFFF) + " to register " +
                 std::to_string(MODUL_1_TASK) + "\n";
    };
    steps.writeTask = [&session, &outcome](std::int32_t taskValue) {
        // Masked to the register's 16 bits, as in the report above, so the number shown is the
        // number sent: -1 goes out as 65535.
        outcome = WriteRegister(session, MODUL_1_TASK, taskValue & 0xFFFF);
        return outcome.result == ReadResult::Ok ? 1 : 0;
    };
    // Until a status word names a mode, the set-point is scaled as for voltage and current.
    std::int32_t mode = session.ModeCntrVar();
    SendSetPoint(steps, mode);
    // Hands the mode back to the session, so a later set-point in the same session starts from it.
    session.NoteModeCntrVar(mode);
    return outcome;
}

int Usage(const Console& console, const std::string& why) {
    console.Error(why);
    console.err << "Try \"skzctl set --help\".\n" << std::flush;
    return EXIT_USAGE;
}

} // namespace

// Settles everything that can be checked from the command line before dialling, so a mistyped
// value costs no call.
int RunSet(const Invocation& invocation, const Console& console) {
    const auto& args = invocation.operands;
    const std::string what = args.empty() ? std::string() : args[0];
    // The clock takes no value and makes its own call. With extra operands it falls through to the
    // usage refusal below.
    if (what == "clock" && args.size() == 1) {
        return RunSyncClock(invocation, console);
    }
    // A value here selects the set-point sequence; otherwise the writes in the plan are sent.
    std::optional<double> setPoint;
    Plan plan;
    if (what == "setpoint") {
        setPoint = args.size() == 2 ? TypedNumber(args[1]) : std::nullopt;
        if (!setPoint) {
            plan = Refused("set setpoint needs a number, with a comma or a dot: 2,30 or 2.30");
        }
    } else if (what == "number") {
        plan = StationNumber(args);
    } else if (what == "phone") {
        plan = AlarmPhone(args);
    } else if (what == "counter") {
        plan = Counter(args);
    } else if (what == "period") {
        plan = Period(args);
    } else {
        plan = Refused("set needs one of setpoint VALUE, number N, phone K NUMBER, counter KWH, "
                       "period SECONDS or clock");
    }
    if (!plan.usage.empty()) {
        return Usage(console, plan.usage);
    }
    StationCall call(LineChoiceOf(invocation, console));
    const CallResult dialled = call.Dial(TargetOf(invocation));
    if (dialled != CallResult::Connected) {
        return DialFailed(call, dialled, console);
    }
    // The set-point path fills plan.written itself, while the other settings had their text ready
    // beforehand. For those, firstFailure reads Ok when no write failed.
    const ReadOutcome outcome =
        setPoint ? WriteSetPoint(call.Session(), *setPoint, plan.written, console)
                 : WriteSettings(call.Session(), plan.writes).firstFailure;
    call.End();
    if (StopSignal() != 0) {
        console.Error("stopped");
        return AfterStop(EXIT_FAILED);
    }
    if (outcome.result != ReadResult::Ok) {
        console.out << std::flush;
        console.Error(Describe(outcome));
        return EXIT_FAILED;
    }
    // Reached only after an Ok outcome, so the text never claims a write that failed.
    console.out << plan.written << std::flush;
    return EXIT_DONE;
}

} // namespace skz::cli
