#pragma once

// skzctl's command line: one command, the global options anywhere around it, and the
// command's own options. Options take their value as the next argument or after '='.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skz::cli {

// SweepWorker is the sweep's own: the worker process the sweep starts for each modem of its
// pool; it is named in no help.
enum class Command {
    None,
    Ports,
    Live,
    Settings,
    Archive,
    SyncClock,
    Sweep,
    Import,
    History,
    Report,
    Set,
    Ussd,
    Queue,
    Fleet,
    SweepWorker
};

struct Invocation {
    Command command = Command::None;
    // --help, or "help [command]": the help of the command given, or of the program.
    bool help = false;
    // Options given, by their name without the dashes; a switch holds an empty text.
    std::map<std::string, std::string, std::less<>> options;
    // Every --port given, in order: the sweep's pool of modems.
    std::vector<std::string> ports;
    // The words after the command: the file of "import", the words of "set" ("setpoint
    // 2,30"), in order.
    std::vector<std::string> operands;

    bool Has(std::string_view name) const { return options.contains(name); }
    // The option's text, or `fallback` when it was not given.
    std::string Value(std::string_view name, std::string_view fallback = {}) const;
};

struct ParsedCommandLine {
    Invocation invocation;
    // Why the command line cannot be used; empty when it can.
    std::string error;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The name a command is given on the command line ("sync-clock").
std::string_view CommandName(Command command);

// The day an option gives, written 2025-03-10 or 10.03.2025 (ParseCommandLine refuses any
// other text); none when the option is not given.
std::optional<std::chrono::year_month_day> DayOption(const Invocation& invocation,
                                                     std::string_view name);

// A text that can go into a dial command or a file name: not empty, no control character.
bool IsPlainText(std::string_view text);

} // namespace skz::cli
