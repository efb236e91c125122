/*
 * Turns the argument list into an Invocation, or into one error sentence for the user, driven by a
 * table of commands and the options each one takes. ParseCommandLine walks the arguments once from
 * left to right, and the command word it meets decides which later options and operands are
 * accepted. When the walk succeeds and no help was asked for, CheckValues judges values and
 * combinations that only make sense once everything is known. The first problem found ends the
 * work. The Invocation's accessors then read the collected options as text or as a day.
 */
#include "cli/common/CommandLine.h"

#include "cli/common/ArchiveRun.h"
#include "cli/common/OutputFile.h"
#include "cli/common/ReportOptions.h"
#include "proto/text/CalendarDay.h"
#include "proto/text/Decimal.h"

#include <algorithm>
#include <array>

namespace skz::cli {

namespace {

// An option that takes a value consumes the following argument unless the value is attached with
// "=", so a wrong flag here shifts how the rest of the line is read.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
};

// Understood with every command.
constexpr std::array GLOBAL_OPTIONS = {
    OptionSpec{"port", true},
    OptionSpec{"speed", true},
    OptionSpec{"phone", true},
    OptionSpec{"trace", true},
};

// The last two fields have defaults, so a row that leaves them out takes no operands. Import sets
// operands to 1, while Set writes 0 before true only to reach takesArguments.
struct CommandSpec {
    Command command;
    std::string_view name;
    std::vector<OptionSpec> options;
    // Global options the command cannot do without.
    std::vector<std::string_view> required;
    // How many operands the command takes (all of them required).
    std::size_t operands = 0;
    // Any number of words after the command, negative numbers among them, checked by the
    // command itself.
    bool takesArguments = false;
};

// Built on the first call and never changed afterwards, so the pointers and references FindCommand
// and SpecOf hand out stay valid for the rest of the run. A new Command value needs a row here
// before SpecOf is asked for it.
const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {Command::Ports, "ports", {{"format", true}}, {}},
        {Command::Live, "live", {{"format", true}}, {"port", "phone"}},
        {Command::Settings, "settings", {{"format", true}}, {"port", "phone"}},
        {Command::Archive,
         "archive",
         {{"out", true},
          {"csv", true},
          {"clear", false},
          {"db", true},
          {"no-store", false},
          {"end-after-silence", true}},
         {"port", "phone"}},
        {Command::SyncClock, "sync-clock", {}, {"port", "phone"}},
        {Command::Sweep,
         "sweep",
         {{"stations", true},
          {"out", true},
          {"archive", false},
          {"archive-dir", true},
          {"sync-clock", false},
          {"clear", false},
          {"retries", true},
          {"retry-after", true},
          {"end-after-silence", true},
          {"lock", true},
          {"db", true},
          {"queue", true},
          {"collector", true},
          {"lease", true},
          {"new-round-after", true}},
         {}},
        {Command::SweepWorker,
         "sweep-worker",
         {{"archive", false},
          {"archive-dir", true},
          {"sync-clock", false},
          {"clear", false},
          {"end-after-silence", true}},
         {"port"}},
        {Command::Import, "import", {{"read-date", true}, {"db", true}}, {"phone"}, 1},
        {Command::History,
         "history",
         {{"db", true},
          {"from", true},
          {"to", true},
          {"csv", true},
          {"textres", true},
          {"format", true},
          {"name", true}},
         {}},
        {Command::Report,
         "report",
         {{"file", true},
          {"db", true},
          {"read-date", true},
          {"from", true},
          {"to", true},
          {"preset", true},
          {"band", true},
          {"pdf", true},
          {"html", true},
          {"csv-dir", true},
          {"csv-locale", true}},
         {}},
        {Command::Set, "set", {}, {"port", "phone"}, 0, true},
        {Command::Ussd, "ussd", {{"code", true}, {"raw", false}}, {"port"}},
        {Command::Queue,
         "queue",
         {{"stations", true}, {"rounds", false}, {"new-round", false}, {"db", true}},
         {},
         1},
        {Command::Fleet,
         "fleet",
         {{"db", true},
          {"from", true},
          {"to", true},
          {"profile", true},
          {"profiles", true},
          {"stations", true},
          {"queue", true},
          {"csv", true},
          {"outages-csv", true},
          {"pdf", true},
          {"html", true},
          {"exceptions", false}},
         {}},
    };
    return commands;
}

// Matches the whole name exactly, with no abbreviations; null tells the parser that the word is no
// command.
const CommandSpec* FindCommand(std::string_view name) {
    const auto& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [name](const CommandSpec& c) { return c.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

// The command must have a row in the table, because the search result is dereferenced unchecked.
// Command::None has none, which is why CommandName handles it before calling here.
const CommandSpec& SpecOf(Command command) {
    const auto& commands = Commands();
    return *std::find_if(commands.begin(), commands.end(),
                         [command](const CommandSpec& c) { return c.command == command; });
}

// With a null command only the global options are known, so a command's own options must follow
// its name: "--port COM3 live" parses, but "--format csv ports" stops with "unknown option
// --format".
std::optional<OptionSpec> FindOption(std::string_view name, const CommandSpec* command) {
    for (const auto& option : GLOBAL_OPTIONS) {
        if (option.name == name) {
            return option;
        }
    }
    if (command != nullptr) {
        for (const auto& option : command->options) {
            if (option.name == name) {
                return option;
            }
        }
    }
    return std::nullopt;
}

// The checks of option values that need no file and no port.
std::string CheckValues(const Invocation& invocation) {
    constexpr std::uint64_t HIGHEST_SPEED = 4'000'000;
    for (const auto& [name, value] : invocation.options) {
        // The option is looked up again to tell flags from options with values: flags are stored
        // with an empty text, which IsPlainText would refuse. This loop runs first so that the
        // messages below quote values already checked for control characters.
        const auto option = FindOption(name, &SpecOf(invocation.command));
        if (option && option->takesValue && !IsPlainText(value)) {
            return "--" + name + " needs a value without control characters";
        }
    }
    // value_or(0) folds an unreadable number and a plain 0 into the same refusal.
    if (invocation.Has("speed") &&
        DigitsValue(invocation.Value("speed"), HIGHEST_SPEED).value_or(0) == 0) {
        return "--speed needs a whole number of bits per second, not \"" +
               invocation.Value("speed") + "\"";
    }
    if (invocation.Has("format")) {
        const auto format = invocation.Value("format");
        if (format != "text" && format != "csv" && format != "json") {
            return "--format needs text, csv or json, not \"" + format + "\"";
        }
    }
    if (invocation.ports.size() > 1 && invocation.command != Command::Sweep) {
        return "only sweep takes --port more than once";
    }
    // Only an empty result is refused here, so 0 is a valid count, unlike for --lease and
    // --new-round-after below.
    for (const auto name : {"retries", "retry-after"}) {
        constexpr std::uint64_t HIGHEST = 1'000'000;
        if (invocation.Has(name) && !DigitsValue(invocation.Value(name), HIGHEST)) {
            return std::string("--") + name + " needs a whole number, not \"" +
                   invocation.Value(name) + "\"";
        }
    }
    if (invocation.command == Command::Sweep) {
        // Comparing the two answers refuses both cases at once: neither source given, and both
        // given.
        if (invocation.Has("stations") == invocation.Has("queue")) {
            return "sweep needs either --stations (a file) or --queue (a shared queue)";
        }
        for (const auto* name : {"collector", "lease", "new-round-after"}) {
            if (invocation.Has(name) && !invocation.Has("queue")) {
                return std::string("--") + name + " needs --queue";
            }
        }
        for (const auto* name : {"lease", "new-round-after"}) {
            if (invocation.Has(name) &&
                DigitsValue(invocation.Value(name), 1'000'000).value_or(0) == 0) {
                return std::string("--") + name + " needs a whole number above 0, not \"" +
                       invocation.Value(name) + "\"";
            }
        }
    }
    if (invocation.command == Command::Queue) {
        // Each Has counts as 0 or 1, so a sum of 2 or 3 is refused, while none of the three is
        // allowed.
        if (invocation.Has("stations") + invocation.Has("rounds") + invocation.Has("new-round") >
            1) {
            return "queue takes one of --stations, --rounds and --new-round at a time";
        }
        // Operands are not options, so the loop at the top has not looked at them. The name may
        // still be missing at this point, as the operand count is checked further down.
        if (!invocation.operands.empty() && !IsPlainText(invocation.operands.front())) {
            return "the queue's name needs text without control characters";
        }
    }
    if (invocation.Has("end-after-silence")) {
        // 0 passes, since it is the way to ask for no silence end at all.
        if (!DigitsValue(invocation.Value("end-after-silence"), MAX_SILENCE_SECONDS)) {
            return "--end-after-silence needs a whole number of seconds up to " +
                   std::to_string(MAX_SILENCE_SECONDS) + ", not \"" +
                   invocation.Value("end-after-silence") + "\"";
        }
        // The presence of the option counts and not its value, so even "--end-after-silence 0" is
        // refused together with --clear.
        if (invocation.Has("clear")) {
            return "--clear reads to the station's own end of the archive; "
                   "--end-after-silence cannot go with it";
        }
    }
    // --archive-dir alone also counts as asking for the archive.
    if (invocation.Has("clear") && invocation.command == Command::Sweep &&
        !invocation.Has("archive") && !invocation.Has("archive-dir")) {
        return "--clear needs --archive";
    }
    // The texts are compared as given, so "--out - --csv -" is refused here too.
    if (invocation.Has("out") && invocation.Has("csv") &&
        invocation.Value("out") == invocation.Value("csv")) {
        return "--out and --csv name the same file";
    }
    // A clear follows a read whose every record is in a file on the disk; standard output
    // may have gone anywhere.
    if (invocation.command == Command::Archive && invocation.Has("clear") &&
        IsStandardOutput(invocation.Value("out"))) {
        return "--clear needs the archive in a file on the disk, not on standard output (--out -)";
    }
    for (const auto* day : {"read-date", "from", "to"}) {
        if (invocation.Has(day) && !TypedDay(invocation.Value(day))) {
            return std::string("--") + day + " needs a date (2025-03-10 or 10.03.2025), not \"" +
                   invocation.Value(day) + "\"";
        }
    }
    // RunReport parses the same options again and takes the ReportOptions out with std::get
    // without looking for an error, which would throw if the parse had failed. Refusing the error
    // here is what makes that valid.
    if (invocation.command == Command::Report) {
        const auto report = ParseReportOptions(invocation);
        if (const auto* error = std::get_if<std::string>(&report)) {
            return *error;
        }
    }
    if (invocation.command == Command::Fleet && invocation.Has("csv") &&
        invocation.Has("outages-csv") &&
        invocation.Value("csv") == invocation.Value("outages-csv")) {
        return "--csv and --outages-csv name the same file";
    }
    if (invocation.Has("csv") && invocation.Has("textres")) {
        return "--csv and --textres: one export at a time";
    }
    // Without --phone, history accepts only the options not listed here, such as --db and
    // --format.
    if (invocation.command == Command::History &&
        (invocation.Has("csv") || invocation.Has("textres") || invocation.Has("from") ||
         invocation.Has("to") || invocation.Has("name")) &&
        !invocation.Has("phone")) {
        return "history needs --phone to export or name a station";
    }
    if (invocation.Has("no-store") && invocation.Has("db")) {
        return "--no-store and --db: the one leaves the database alone, the other names it";
    }
    // ParseCommandLine has already refused surplus words, so what remains to catch is a missing
    // one: "import" alone gives "import needs one file", even though --phone is missing as well.
    const CommandSpec& command = SpecOf(invocation.command);
    if (!command.takesArguments && invocation.operands.size() != command.operands) {
        const std::string operand = invocation.command == Command::Queue ? "one queue name"
                                    : command.operands == 1              ? "one file"
                                                                         : "no operand";
        return std::string(command.name) + " needs " + operand;
    }
    // The first missing option in the table's order is named: "live" alone gives "live needs
    // --port".
    for (const auto required : command.required) {
        if (!invocation.Has(required)) {
            return std::string(CommandName(invocation.command)) + " needs --" +
                   std::string(required);
        }
    }
    return {};
}

} // namespace

// The fallback stands in only for an option that was not given. A flag that was given yields its
// stored empty text, so ask Has about flags.
std::string Invocation::Value(std::string_view name, std::string_view fallback) const {
    const auto found = options.find(name);
    return found == options.end() ? std::string(fallback) : found->second;
}

std::string_view CommandName(Command command) {
    return command == Command::None ? "" : SpecOf(command).name;
}

// An absent option and an unreadable day both give nullopt. For read-date, from and to,
// CheckValues has refused unreadable days, so after a successful parse nullopt means the option
// was absent.
std::optional<std::chrono::year_month_day> DayOption(const Invocation& invocation,
                                                     std::string_view name) {
    return invocation.Has(name) ? TypedDay(invocation.Value(name)) : std::nullopt;
}

// Empty text is not plain. The cast matters where char is signed: the UTF-8 byte 0xD0 would
// otherwise compare as -48, below 0x20, and every Cyrillic name would be refused. A space passes,
// a tab (0x09) does not.
bool IsPlainText(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// On an error the invocation holds only what was read before it, so callers must look at the error
// first. The order of the tests in the loop matters, as each takes its arguments away from those
// after it.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    auto& invocation = parsed.invocation;
    const CommandSpec* command = nullptr;
    bool helpWord = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help is recognised before and after the command, but not where an option consumes it as
        // its value: "--trace --help" stores "--help". The walk goes on, so a later unknown option
        // is still reported.
        if (arg == "--help" || arg == "-h") {
            invocation.help = true;
            continue;
        }
        if (arg.starts_with("--")) {
            // Only the first "=" separates. For "--speed=9600" it is at index 7, so the name is
            // the 5 characters from index 2; "--csv=a=b" gives the value "a=b". Without "=" the
            // count is npos and the name runs to the end.
            const auto equals = arg.find('=');
            const std::string name =
                arg.substr(2, equals == std::string::npos ? equals : equals - 2);
            const auto option = FindOption(name, command);
            if (!option) {
                parsed.error = "unknown option --" + name +
                               (command != nullptr ? " for " + std::string(command->name) : "");
                return parsed;
            }
            if (!option->takesValue) {
                if (equals != std::string::npos) {
                    parsed.error = "--" + name + " takes no value";
                    return parsed;
                }
                // The empty entry is what makes Has find the flag.
                invocation.options[name] = "";
            } else if (equals != std::string::npos || i + 1 < args.size()) {
                // The increment steps over the value so that the loop does not read it again as a
                // word or option. The next argument is taken whatever it looks like, even with a
                // leading dash.
                const std::string value =
                    equals != std::string::npos ? arg.substr(equals + 1) : args[++i];
                invocation.options[name] = value;
                // The options map keeps the last value of a repeated option, so ports collects
                // each --port in the order given, for the sweep.
                if (name == "port") {
                    invocation.ports.push_back(value);
                }
            } else {
                parsed.error = "--" + name + " needs a value";
                return parsed;
            }
            continue;
        }
        // Must come before the test for a leading dash: "-5" becomes an operand of set, while "-x"
        // falls through and is refused as an unknown option.
        if (command != nullptr && command->takesArguments &&
            (arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9'))) {
            // A negative number is an argument too.
            invocation.operands.push_back(arg);
            continue;
        }
        // A lone "-" is not an option and goes on as an ordinary word.
        if (arg.starts_with("-") && arg.size() > 1) {
            parsed.error = "unknown option " + arg;
            return parsed;
        }
        if (command != nullptr && invocation.operands.size() < command->operands) {
            invocation.operands.push_back(arg);
            continue;
        }
        if (command != nullptr) {
            parsed.error = "unexpected argument \"" + arg + "\" after the command " +
                           std::string(command->name);
            return parsed;
        }
        // Only a first "help" before the command is the help word: "help report" asks for the help
        // of report. A second one is looked up as a command and refused.
        if (arg == "help" && !helpWord) {
            helpWord = true;
            invocation.help = true;
            continue;
        }
        command = FindCommand(arg);
        if (command == nullptr) {
            parsed.error = "unknown command \"" + arg + "\"";
            return parsed;
        }
        invocation.command = command->command;
    }
    // Returns before CheckValues, so "live --help" works without --port and --phone. The command
    // stays None when no command was named.
    if (invocation.help) {
        return parsed;
    }
    // Also keeps CheckValues from running without a command, for which SpecOf would find no row.
    if (command == nullptr) {
        parsed.error = "no command given";
        return parsed;
    }
    parsed.error = CheckValues(invocation);
    return parsed;
}

} // namespace skz::cli
