#pragma once

// The simulator's command line: its switches, their defaults, and the help text.

#include "proto/modbus/ModBusDef.h"
#include "station-sim/Archive.h"
#include "station-sim/SimClock.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skz::sim {

// How the modem answers a dial command.
// LateConnect: the dial is not answered on its own; the call comes up just as the program
// gives up, so the character that would abort the dial meets a CONNECT instead.
enum class DialOutcome { Connect, Busy, NoCarrier, Silent, LateConnect };

struct ModemOptions {
    bool noModem = false;
    // Commands answered "ERROR", compared with the whole command line without case.
    std::vector<std::string> errorOn;
    DialOutcome dial = DialOutcome::Connect;
    // Dials of these numbers are answered BUSY, whatever `dial` says.
    std::vector<std::string> busyNumbers;
    // Dials of a number answered BUSY until its attempt-th dial, which connects.
    std::vector<std::pair<std::string, std::int32_t>> answerOnAttempt;
    Milliseconds dialDelay{500};
    Milliseconds ussdDelay{1000};
    // The network's answer to a USSD request, inside the +CUSD line; none when silent.
    std::string ussdText = "Balance 12.50 UAH, bonus 3.00 UAH";
    // The data coding scheme the +CUSD line names for the text (72: UCS2 hex digits).
    int ussdScheme = 15;
    bool ussdSilent = false;
};

struct StationOptions {
    std::uint32_t seed = 1;
    std::int32_t records = 20;
    std::chrono::sys_days firstDay = DEFAULT_FIRST_DAY;
    Milliseconds recordGap{20};
    // The first archive stream of the run stops after this many records for `pause`, as a
    // station held up mid-stream; 0 never pauses.
    std::int32_t pauseAfter = 0;
    Milliseconds pause{0};
    bool mute = false;
    // The station behind a dial of one of these numbers never answers.
    std::vector<std::string> muteNumbers;
    bool badLrc = false;
    std::optional<Byte> exception;
    // Every answer names this slave address instead of the one asked.
    std::optional<Byte> answerSlave;
    // Characters of the flood answer; 0 answers normally.
    std::int32_t flood = 0;
    bool noise = false;
    bool hangupMidAnswer = false;
    // Reads of the clock and date registers are answered with exception 2.
    bool writeOnlyClock = false;
    // Registers held at a value against the drift (until the master writes them).
    std::vector<std::pair<std::int32_t, std::uint16_t>> pinned;
};

struct SimOptions {
    std::string link;
    std::string log;
    // Line speeds in bits per second, 10 bits a character; 0 sends at once.
    std::int32_t baud = 9600;
    std::int32_t cmdBaud = 115200;
    // The device vanishes on this Modbus request in data mode; 0 never.
    std::int32_t vanishAfter = 0;
    ModemOptions modem;
    StationOptions station;
};

struct ParsedOptions {
    SimOptions options;
    bool help = false;
    // Empty when the command line was understood.
    std::string error;
};

// Parses the arguments that follow the program name.
ParsedOptions ParseOptions(std::span<const std::string_view> args);

std::string_view HelpText();

} // namespace skz::sim
