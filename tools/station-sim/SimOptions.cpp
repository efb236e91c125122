/*
 * Turns the command-line arguments into options and holds the help text. ParseOptions looks each
 * argument up in the SWITCHES table and calls that entry's setter, which writes straight into the
 * options being built. Setters with a value mostly go through the small parsers above the table,
 * which report bad text by returning false. The first argument that fails ends the parse with an
 * error message, so the options may then be partly filled and should not be used.
 */
#include "station-sim/SimOptions.h"

#include "proto/text/CalendarDay.h"
#include "station-sim/RegisterModel.h"

#include <charconv>
#include <limits>

namespace skz::sim {

namespace {

constexpr std::int32_t MAX_BAUD = 4'000'000;
// One hour. The limit applies to every switch that goes through ParseDelay.
constexpr std::int32_t MAX_DELAY_MS = 3'600'000;
// Bounds both --records and --pause-after. At this limit the last energy value in Archive is
// 100000 + 99999 * 55 = 5599945, well inside its 32 bits.
constexpr std::int32_t MAX_RECORDS = 100'000;
constexpr std::int32_t MAX_FLOOD = 1'000'000;

// The whole text must be a decimal number within [min, max].
template <typename Number>
bool ParseNumber(std::string_view text, Number min, Number max, Number& out) {
    Number value{};
    const auto* end = text.data() + text.size();
    // from_chars skips no leading spaces, takes no plus sign and stops at the first character that
    // does not belong to the number. Comparing stop with end is therefore what refuses "12x",
    // while empty text and a number too large for the type come back as an error.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || value < min || value > max) {
        return false;
    }
    // Assigned only after every check has passed, so a refused number leaves the caller's value as
    // it was.
    out = value;
    return true;
}

bool ParseDelay(std::string_view text, Milliseconds& out) {
    // The number is read as a plain integer and given its unit only once accepted. Zero is a valid
    // delay.
    std::int32_t ms = 0;
    if (!ParseNumber(text, 0, MAX_DELAY_MS, ms)) {
        return false;
    }
    out = Milliseconds{ms};
    return true;
}

// REG=VALUE: a register the station has, and a value 0..65535 in decimal or, after 0x,
// in hexadecimal.
bool ParsePin(std::string_view text, SimOptions& options) {
    const auto equals = text.find('=');
    std::int32_t reg = 0;
    // The test for a missing '=' has to come first: with npos, substr would hand the whole text to
    // ParseNumber as the register. HasBlock is static, so the register can be checked here before
    // any model exists.
    if (equals == std::string_view::npos || !ParseNumber(text.substr(0, equals), 0, 0xFFFF, reg) ||
        !RegisterModel::HasBlock(reg, 1)) {
        return false;
    }
    auto valueText = text.substr(equals + 1);
    int base = 10;
    // from_chars does not understand a 0x prefix and would stop at the x after reading 0, so the
    // prefix is cut off and the base switched. "41=0x1F" pins register 41 at 31; "41=0x" leaves no
    // digits and is refused.
    if (valueText.starts_with("0x") || valueText.starts_with("0X")) {
        valueText.remove_prefix(2);
        base = 16;
    }
    // The 16-bit unsigned type does the range check: from_chars reports 65536 as out of range and
    // does not accept a minus sign for an unsigned number.
    std::uint16_t value = 0;
    const auto* end = valueText.data() + valueText.size();
    const auto [stop, error] = std::from_chars(valueText.data(), end, value, base);
    if (valueText.empty() || error != std::errc{} || stop != end) {
        return false;
    }
    // Pins are appended in the order given, and a register named twice stays in the list twice.
    options.station.pinned.emplace_back(reg, value);
    return true;
}

// A day as skzctl takes one (2025-03-10 or 10.03.2025), from 2000 to 2099: the years a
// station's clock keeps.
bool ParseDay(std::string_view text, std::chrono::sys_days& out) {
    constexpr std::chrono::year FIRST_YEAR{2000};
    constexpr std::chrono::year LAST_YEAR{2099};
    const auto day = TypedDay(text);
    // The result is tested before its year is read, since there is no year to look at when the
    // text is not a day. Both limits are inclusive, so 2000-01-01 and 2099-12-31 are accepted.
    if (!day || day->year() < FIRST_YEAR || day->year() > LAST_YEAR) {
        return false;
    }
    out = std::chrono::sys_days{*day};
    return true;
}

// N=K: a number to dial (not empty) and the attempt 1..1000 on which its dial connects.
bool ParseAnswerOnAttempt(std::string_view text, SimOptions& options) {
    constexpr std::int32_t MAX_ATTEMPT = 1000;
    // The split is at the last '=', so the number itself may contain one: "a=b=3" means the number
    // "a=b" and attempt 3. An '=' in first place would leave the number empty and is refused
    // below.
    const auto equals = text.rfind('=');
    std::int32_t attempt = 0;
    if (equals == std::string_view::npos || equals == 0 ||
        !ParseNumber(text.substr(equals + 1), 1, MAX_ATTEMPT, attempt)) {
        return false;
    }
    options.modem.answerOnAttempt.emplace_back(std::string(text.substr(0, equals)), attempt);
    return true;
}

using FlagSetter = void (*)(SimOptions&);
using ValueSetter = bool (*)(SimOptions&, std::string_view);

// One command-line switch. Exactly one of the two pointers must be set: flag for a switch that
// stands alone, value for one that consumes the next argument. ParseOptions tests only flag and
// otherwise calls value unchecked, so an entry with neither would call through a null pointer.
struct Switch {
    std::string_view name;
    FlagSetter flag;
    ValueSetter value;
};

// The lambdas must stay without captures, because only then do they convert to the plain function
// pointers of Switch. Several setters store the text before checking it, which is acceptable
// because a false result ends the parse. No entry checks its value against another switch.
constexpr Switch SWITCHES[] = {
    {"--link", nullptr,
     [](SimOptions& o, std::string_view v) {
         o.link = v;
         return !v.empty();
     }},
    {"--log", nullptr,
     [](SimOptions& o, std::string_view v) {
         o.log = v;
         return !v.empty();
     }},
    {"--baud", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseNumber(v, 0, MAX_BAUD, o.baud); }},
    {"--cmd-baud", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseNumber(v, 0, MAX_BAUD, o.cmdBaud); }},
    {"--dial-delay-ms", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseDelay(v, o.modem.dialDelay); }},
    {"--ussd-delay-ms", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseDelay(v, o.modem.ussdDelay); }},
    {"--record-gap-ms", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseDelay(v, o.station.recordGap); }},
    {"--records", nullptr,
     [](SimOptions& o, std::string_view v) {
         // Zero is accepted and gives an archive that is empty from the start.
         return ParseNumber(v, 0, MAX_RECORDS, o.station.records);
     }},
    {"--first-day", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseDay(v, o.station.firstDay); }},
    {"--pause-after", nullptr,
     [](SimOptions& o, std::string_view v) {
         return ParseNumber(v, 0, MAX_RECORDS, o.station.pauseAfter);
     }},
    {"--pause-ms", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseDelay(v, o.station.pause); }},
    {"--seed", nullptr,
     [](SimOptions& o, std::string_view v) {
         // The lower limit is written as std::uint32_t{0} because ParseNumber deduces one type
         // from all its arguments; a plain 0 would be an int and would not compile beside the
         // unsigned maximum.
         return ParseNumber(v, std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max(),
                            o.station.seed);
     }},
    {"--set", nullptr, [](SimOptions& o, std::string_view v) { return ParsePin(v, o); }},
    {"--ussd-text", nullptr,
     [](SimOptions& o, std::string_view v) {
         o.modem.ussdText = v;
         // The text is placed between quotes in the +CUSD line, where a quote or a line end would
         // cut the answer short. An empty text passes, unlike in the other switches that take free
         // text.
         return v.find_first_of("\r\n\"") == std::string_view::npos;
     }},
    {"--ussd-scheme", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseNumber(v, 0, 255, o.modem.ussdScheme); }},
    {"--ussd-silent", [](SimOptions& o) { o.modem.ussdSilent = true; }, nullptr},
    {"--no-modem", [](SimOptions& o) { o.modem.noModem = true; }, nullptr},
    {"--error-on", nullptr,
     [](SimOptions& o, std::string_view v) {
         o.modem.errorOn.emplace_back(v);
         return !v.empty();
     }},
    {"--busy", [](SimOptions& o) { o.modem.dial = DialOutcome::Busy; }, nullptr},
    {"--busy-number", nullptr,
     [](SimOptions& o, std::string_view v) {
         // This list is separate from modem.dial, the single field that --busy, --no-carrier,
         // --silent-dial and --late-connect all assign. Of those four the last one given wins,
         // whereas numbers listed here add up.
         o.modem.busyNumbers.emplace_back(v);
         return !v.empty();
     }},
    {"--answer-on-attempt", nullptr,
     [](SimOptions& o, std::string_view v) { return ParseAnswerOnAttempt(v, o); }},
    {"--no-carrier", [](SimOptions& o) { o.modem.dial = DialOutcome::NoCarrier; }, nullptr},
    {"--silent-dial", [](SimOptions& o) { o.modem.dial = DialOutcome::Silent; }, nullptr},
    {"--late-connect", [](SimOptions& o) { o.modem.dial = DialOutcome::LateConnect; }, nullptr},
    {"--mute", [](SimOptions& o) { o.station.mute = true; }, nullptr},
    {"--mute-number", nullptr,
     [](SimOptions& o, std::string_view v) {
         o.station.muteNumbers.emplace_back(v);
         return !v.empty();
     }},
    {"--bad-lrc", [](SimOptions& o) { o.station.badLrc = true; }, nullptr},
    {"--exception", nullptr,
     [](SimOptions& o, std::string_view v) {
         Byte code = 0;
         // Both limits are spelled as Byte so that they deduce the same type as code. Zero is
         // refused.
         if (!ParseNumber(v, Byte{1}, Byte{255}, code)) {
             return false;
         }
         o.station.exception = code;
         return true;
     }},
    {"--other-slave", nullptr,
     [](SimOptions& o, std::string_view v) {
         Byte address = 0;
         // Zero is allowed here, unlike for --exception, so an answer can also name address 0.
         if (!ParseNumber(v, Byte{0}, Byte{255}, address)) {
             return false;
         }
         o.station.answerSlave = address;
         return true;
     }},
    {"--flood", nullptr,
     [](SimOptions& o, std::string_view v) {
         // The lower limit is 1: a flood is asked for by giving the switch, and "--flood 0" is an
         // error.
         return ParseNumber(v, 1, MAX_FLOOD, o.station.flood);
     }},
    {"--noise", [](SimOptions& o) { o.station.noise = true; }, nullptr},
    {"--hangup-mid-answer", [](SimOptions& o) { o.station.hangupMidAnswer = true; }, nullptr},
    {"--write-only-clock", [](SimOptions& o) { o.station.writeOnlyClock = true; }, nullptr},
    {"--vanish-after", nullptr,
     [](SimOptions& o, std::string_view v) {
         // Frames are counted from 1, so 1 makes the device vanish on the very first request.
         return ParseNumber(v, 1, std::numeric_limits<std::int32_t>::max(), o.vanishAfter);
     }},
};

// The match is exact and includes case, so the joined form "--baud=1200" is not found and ends as
// an unknown switch. The returned pointer refers to the static table and stays valid for the whole
// run.
const Switch* FindSwitch(std::string_view name) {
    for (const auto& candidate : SWITCHES) {
        if (candidate.name == name) {
            return &candidate;
        }
    }
    return nullptr;
}

} // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    ParsedOptions parsed;
    // The list must not include the program's own name, which would be looked up as a switch. For
    // "--baud 1200 --mute" the first pass takes two arguments, the name and 1200, and the second
    // pass starts at --mute.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto name = args[i];
        // Help is handled ahead of the table, which has no entry for it. Parsing goes on
        // afterwards, so a later bad argument still sets an error beside the help flag.
        if (name == "--help" || name == "-h") {
            parsed.help = true;
            continue;
        }
        const Switch* found = FindSwitch(name);
        if (found == nullptr) {
            parsed.error = "unknown switch " + std::string(name);
            return parsed;
        }
        if (found->flag != nullptr) {
            found->flag(parsed.options);
            continue;
        }
        // This must be checked before the index moves on, or the read below would go past the end
        // of args.
        if (i + 1 == args.size()) {
            parsed.error = std::string(name) + " needs a value";
            return parsed;
        }
        // The next argument is taken as the value whatever it looks like: "--baud --mute" reports
        // a bad value "--mute" for --baud, and "--link --help" uses "--help" as the path.
        const auto value = args[++i];
        if (!found->value(parsed.options, value)) {
            parsed.error = "bad value for " + std::string(name) + ": " + std::string(value);
            return parsed;
        }
    }
    return parsed;
}

std::string_view HelpText() {
    // The view refers to a string literal, so it never dangles. In this raw string a closing
    // parenthesis directly followed by a double quote would end the text early. The defaults and
    // limits quoted in it are typed by hand and have to be changed together with the values they
    // describe.
    return R"(Usage: skz-station-sim [switches]

A GSM modem with a cathodic-protection station behind it, on a pseudo-terminal. The
program under test opens the terminal as its serial port, drives the modem with AT
commands, dials, and then talks Modbus ASCII to the station (slave 10) and sends it
the archive console commands.

When the terminal is ready, one line "READY <path>" goes to standard output (<path> is
the --link path, or the terminal itself without --link). SIGTERM or SIGINT flushes the
log, removes the link and exits with status 0.

The modem starts in command mode with echo on: every byte received is echoed until
ATE0. A command ends at CR; LF is ignored; empty lines and lines that do not start with
AT are ignored without an answer. Answers are verbose (CR LF OK CR LF). AT, ATE0, ATE1,
AT&Dn, AT&Cn, ATH, ATH0 answer OK; ATD<number> answers CONNECT 9600 after the dial
delay and enters data mode; AT+CUSD=... answers OK and, after the USSD delay, a +CUSD
line with the balance; anything else answers ERROR.

In data mode the station answers function 3 (registers 1..5, 31..35, 41..64) and
function 6 (registers 5, 33, 34, 41..57, 62, 63); other functions, registers and counts
get exception answers 1, 2 and 3. A written register keeps its value; measured values
drift one step per request served, the same way for the same --seed. The console line
"history" streams the archive as one register answer frame per record; "history
--cleare" clears it and echoes the command line.

A pseudo-terminal has no DTR line, so the simulator cannot see the DTR drop with which
a real modem leaves data mode. The station notice "DISCONNECT" CR LF NUL stands in for
it: it returns the modem to command mode. The program sends the notice twice; the second
copy reaches the modem in command mode and is ignored as a non-AT line. Both copies
appear in the traffic log.

Terminal and timing:
  --link PATH          make PATH a symbolic link to the terminal (an old symbolic link
                       there is replaced; anything else there is refused)
  --baud N             line speed in data mode, bits per second, 10 bits a character
                       (default 9600; 0 sends at once)
  --cmd-baud N         line speed in command mode (default 115200; 0 sends at once)
  --dial-delay-ms N    wait before the answer to ATD (default 500)
  --ussd-delay-ms N    wait before the +CUSD line (default 1000)
  --ussd-text TEXT     the network's answer inside the +CUSD line, UTF-8 (default
                       "Balance 12.50 UAH, bonus 3.00 UAH"; no quote, CR or LF)
  --ussd-scheme N      the data coding scheme named in the +CUSD line, 0 to 255 (default
                       15; 72 says the text is UCS2, given as its hexadecimal digits)
  --records N          archive records sent on "history" (default 20)
  --first-day DATE     the day of the first archive record, YYYY-MM-DD or DD.MM.YYYY
                       (2000 to 2099); the records start at 10:00 (default 2024-12-31:
                       the default twenty hourly records run into the next year)
  --record-gap-ms N    pause between archive records on the line (default 20)
  --pause-after N      the first "history" of the run stops after N records for
                       --pause-ms, then sends the rest (default 0: no pause)
  --pause-ms N         the length of that pause (default 0)
  --seed N             seed of the measured values, noise and archive (default 1)
  --log FILE           traffic log, see below
  --set REG=VALUE      hold register REG at VALUE (decimal, or hexadecimal after 0x)
                       instead of its drifting value, until the master writes it; may
                       be given several times

Faults:
  --no-modem           the modem answers nothing, not even an echo
  --error-on CMD       answer ERROR to the command line CMD, compared without case
                       (for example ATE0, AT&D1, AT); may be given several times
  --busy               the dial is answered BUSY after the dial delay
  --busy-number N      a dial of the number N (ATD followed by exactly N) is answered
                       BUSY after the dial delay; other numbers are dialled as usual; may
                       be given several times
  --answer-on-attempt N=K
                       the dials of the number N are answered BUSY after the dial
                       delay until the K-th (from 1), which connects as usual; may be
                       given several times
  --no-carrier         the dial is answered NO CARRIER after the dial delay
  --silent-dial        the dial is never answered on its own; a character from the
                       program ends it with NO CARRIER
  --late-connect       the dial is not answered on its own; the first character the
                       program sends to abort it is met by CONNECT 9600 (the call came
                       up just then) and the modem enters data mode
  --ussd-silent        the network never answers a USSD request (the modem still
                       answers OK)
  --mute               the station never answers in data mode
  --mute-number N      the station never answers in a call to the number N; may be
                       given several times
  --bad-lrc            every station frame carries a wrong LRC
  --exception CODE     every Modbus request is answered with exception CODE (1..255)
  --other-slave N      every Modbus answer names slave N (0..255) instead of 10
  --flood N            every Modbus request is answered with N hexadecimal digits,
                       without ':' and without CR or LF
  --noise              every station answer is preceded by a few noise bytes (never
                       ':', CR or LF)
  --hangup-mid-answer  the first Modbus answer stops after half its characters, then
                       CR LF NO CARRIER CR LF, and the modem is back in command mode
  --write-only-clock   a read that takes in the clock or date register (62, 63) is
                       answered with exception 2, as a station that keeps them write-only
  --vanish-after N     on receiving the N-th Modbus request frame in data mode (any
                       line with ':'), close the terminal, remove the link and exit 0:
                       the device vanishes while the program has it open

Traffic log: one line per chunk, written and flushed at once:
  <seconds since start, 6 decimals> rx <hex bytes>   bytes read from the program
  <seconds since start, 6 decimals> tx <hex bytes>   bytes written to the program
  <seconds since start, 6 decimals> ev <text>        events: ready <path>, mode data,
                                                     mode command, history <n> records,
                                                     clear, vanish, stop SIGTERM|SIGINT
Hex bytes are two upper-case digits each, separated by single spaces.
)";
}

} // namespace skz::sim
