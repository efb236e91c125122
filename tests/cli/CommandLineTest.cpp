/*
 * Pins down how a list of words becomes either a parsed invocation or an error text. The tests
 * pass the words to ParseCommandLine, check that the error is empty, and then read the command,
 * options, ports and operands back; DayOption turns a day option into a calendar date. Faulty
 * lines are compared with their error word for word, so rewording a message means changing its row
 * here. Each case parses afresh and shares no state with the others.
 */
#include "cli/common/CommandLine.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::cli {
namespace {

using Args = std::vector<std::string>;

// The words mix both spellings, "--speed=19200" and "--out" followed by its value, and put --port
// ahead of the command and --phone after it. The value "a b.txt" arrives as one word, so its space
// needs no quoting here.
TEST(CommandLine, GlobalOptionsGoAnywhereAndValuesFollowOrComeAfterEquals) {
    const auto parsed =
        ParseCommandLine({"--port", "COM1", "archive", "--speed=19200", "--out", "a b.txt",
                          "--clear", "--phone=0501234567", "--csv", "x.csv", "--trace", "t.txt"});
    // Stops the test on a parse error, because the checks below would then be reading an
    // invocation that means nothing.
    ASSERT_EQ(parsed.error, "");
    const auto& invocation = parsed.invocation;
    EXPECT_EQ(invocation.command, Command::Archive);
    EXPECT_FALSE(invocation.help);
    EXPECT_EQ(invocation.Value("port"), "COM1");
    EXPECT_EQ(invocation.Value("speed"), "19200");
    EXPECT_EQ(invocation.Value("phone"), "0501234567");
    EXPECT_EQ(invocation.Value("out"), "a b.txt");
    EXPECT_EQ(invocation.Value("csv"), "x.csv");
    EXPECT_EQ(invocation.Value("trace"), "t.txt");
    EXPECT_TRUE(invocation.Has("clear"));
    // --format was not given, so the second argument comes back as the fallback.
    EXPECT_EQ(invocation.Value("format", "text"), "text");
}

// A command word paired with the value it must parse to.
struct NamedCommand {
    const char* name;
    Command command;
};

class EveryCommand : public testing::TestWithParam<NamedCommand> {};

// Goes round both ways: the word parses to the command, and CommandName gives the same word back.
// A command whose word changes in one direction only fails here.
TEST_P(EveryCommand, ByItsName) {
    const std::string name = GetParam().name;
    const Command command = GetParam().command;
    // The line has to be complete or the parser reports what is lacking. A sweep needs its
    // stations; the other rows get a port and a phone ahead of the command, which ports and
    // history accept as well although they can do without them.
    const auto parsed =
        ParseCommandLine(command == Command::Sweep ? Args{name, "--stations", "s.csv"}
                                                   : Args{"--port", "p", "--phone", "1", name});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.invocation.command, command);
    EXPECT_EQ(CommandName(command), name);
}

// Commands that need an operand or further options of their own, such as import, set and ussd, are
// parsed in separate tests, since the shared line above would be incomplete for them.
INSTANTIATE_TEST_SUITE_P(CommandLine, EveryCommand,
                         testing::ValuesIn(std::vector<NamedCommand>{
                             {"ports", Command::Ports},
                             {"live", Command::Live},
                             {"settings", Command::Settings},
                             {"archive", Command::Archive},
                             {"sync-clock", Command::SyncClock},
                             {"sweep", Command::Sweep},
                             {"history", Command::History},
                         }),
                         test::RowName{});

// Repeating --port adds to a list instead of replacing the earlier value, and the two spellings
// may be mixed. Outside a sweep a second port is a usage error.
TEST(CommandLine, ASweepTakesEveryPortGivenAsItsPoolOfModems) {
    // --clear passes here without --archive because --archive-dir is given; with neither, the
    // parser refuses it. Zero is a valid number of retries, unlike a lease of zero.
    const auto parsed = ParseCommandLine({"--port", "COM1", "sweep", "--stations", "s.csv",
                                          "--port=/dev/ttyUSB1", "--archive-dir", "a", "--clear",
                                          "--retries", "0", "--retry-after", "60"});
    ASSERT_EQ(parsed.error, "");
    // The ports keep the order in which they were given, on either side of the command word.
    EXPECT_EQ(parsed.invocation.ports, (Args{"COM1", "/dev/ttyUSB1"}));
    EXPECT_EQ(parsed.invocation.Value("retries"), "0");
    EXPECT_EQ(parsed.invocation.Value("retry-after"), "60");
}

// The file is a bare word after the command, so it lands in operands and not among the named
// options; its space does not split it.
TEST(CommandLine, ImportTakesItsFileAsAnOperand) {
    const auto parsed = ParseCommandLine(
        {"import", "Text Res.txt", "--phone", "0501234567", "--read-date", "2026-02-28"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.invocation.command, Command::Import);
    EXPECT_EQ(parsed.invocation.operands, Args{"Text Res.txt"});
    EXPECT_EQ(DayOption(parsed.invocation, "read-date"),
              std::chrono::year{2026} / std::chrono::February / 28);
}

// The dotted form puts the day first: 10.03.2025 is 10 March, not 3 October. The ISO form
// 2025-03-10 must give the same date.
TEST(CommandLine, EveryCommandTakesItsDaysInEitherForm) {
    using namespace std::chrono;
    struct Row {
        Args args;
        const char* option;
    };
    // Each row has the other options its command requires, so that the date is the one thing under
    // test. A history export, for instance, needs --phone beside --csv.
    for (const Row& row : {
             Row{{"import", "a.txt", "--phone", "1", "--read-date", "10.03.2025"}, "read-date"},
             Row{{"report", "--file", "a", "--pdf", "r", "--read-date", "10.03.2025"}, "read-date"},
             Row{{"history", "--phone", "1", "--from", "10.03.2025", "--csv", "x"}, "from"},
             Row{{"history", "--phone", "1", "--to", "2025-03-10", "--csv", "x"}, "to"},
         }) {
        const auto parsed = ParseCommandLine(row.args);
        // The command and option are printed on failure, since the rows share one test and would
        // otherwise look alike.
        ASSERT_EQ(parsed.error, "") << row.args.front() << " --" << row.option;
        EXPECT_EQ(DayOption(parsed.invocation, row.option), 2025y / March / 10)
            << row.args.front() << " --" << row.option;
    }
}

// A word that starts with a minus is an operand of set when it reads as a number: "-1,5" is kept
// as typed, comma included, while "-x" is refused as an unknown option.
TEST(CommandLine, SetTakesItsWordsNegativeNumbersIncludedAndUssdNeedsNoPhone) {
    const auto set = ParseCommandLine({"--port", "p", "set", "setpoint", "-1,5", "--phone", "1"});
    ASSERT_EQ(set.error, "");
    EXPECT_EQ(set.invocation.command, Command::Set);
    EXPECT_EQ(set.invocation.operands, (Args{"setpoint", "-1,5"}));
    EXPECT_EQ(set.invocation.Value("phone"), "1");
    // The operands are in order here, so the missing phone is what gets reported.
    EXPECT_EQ(ParseCommandLine({"--port", "p", "set", "number", "5"}).error, "set needs --phone");
    EXPECT_EQ(ParseCommandLine({"--port", "p", "--phone", "1", "set", "-x"}).error,
              "unknown option -x");
    // Loose words are for commands that take operands; live takes none.
    EXPECT_EQ(ParseCommandLine({"--port", "p", "--phone", "1", "live", "now"}).error,
              "unexpected argument \"now\" after the command live");
    // A USSD code goes to the network through the modem, so a port is required and a station's
    // phone is not.
    const auto ussd = ParseCommandLine({"ussd", "--code", "*111#", "--port", "p"});
    ASSERT_EQ(ussd.error, "");
    EXPECT_EQ(ussd.invocation.command, Command::Ussd);
    EXPECT_EQ(ussd.invocation.Value("code"), "*111#");
    EXPECT_EQ(ParseCommandLine({"ussd"}).error, "ussd needs --port");
    // Help lifts the demand for the rest of the line: the setpoint has no value and neither port
    // nor phone is given, yet there is no error. The command is still recorded, so its own help
    // can be shown.
    const auto help = ParseCommandLine({"set", "setpoint", "--help"});
    EXPECT_EQ(help.error, "");
    EXPECT_TRUE(help.invocation.help);
    EXPECT_EQ(help.invocation.command, Command::Set);
}

// Asked for without a command, help leaves Command::None, which would be the error "no command
// given" if help were not set. With a command, the request may stand before or after it, and live
// needs no port or phone.
TEST(CommandLine, HelpOfTheProgramAndOfACommand) {
    for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"help"}}) {
        const auto parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.error, "");
        EXPECT_TRUE(parsed.invocation.help);
        EXPECT_EQ(parsed.invocation.command, Command::None);
    }
    for (const Args& args : {Args{"live", "--help"}, Args{"help", "live"}, Args{"-h", "live"}}) {
        const auto parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.error, "");
        EXPECT_TRUE(parsed.invocation.help);
        EXPECT_EQ(parsed.invocation.command, Command::Live) << args[0];
    }
}

// One faulty command line and the exact text the parser must answer with.
struct UsageError {
    const char* name;
    Args args;
    std::string error;
};

class UsageErrors : public testing::TestWithParam<UsageError> {};

// Some rows hold more than one fault and so fix which is reported first: "live -x" also lacks a
// port and a phone, but the unknown option wins.
TEST_P(UsageErrors, SayWhatIsWrong) {
    EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error);
}

// Several rows sit just past a limit: --end-after-silence goes up to 600, so 601 is refused, and a
// lease must be above 0. A date must exist as well as have the right form, so 2026-02-30 fails
// like 1.1.2026. An option is judged by the command already seen: --format ahead of live is
// unknown, though live accepts it afterwards. Other rows refuse pairs that contradict each other,
// such as --clear with --end-after-silence, or --stations with --queue.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrors,
    testing::ValuesIn(std::vector<UsageError>{
        {"no arguments", {}, "no command given"},
        {"options without a command", {"--port", "COM1"}, "no command given"},
        {"unknown command", {"status"}, "unknown command \"status\""},
        {"live without a phone", {"live", "--port", "COM1"}, "live needs --phone"},
        {"live without a port", {"live", "--phone", "1"}, "live needs --port"},
        {"sweep without stations or a queue",
         {"sweep"},
         "sweep needs either --stations (a file) or --queue (a shared queue)"},
        {"an option without its value", {"live", "--port"}, "--port needs a value"},
        {"an option of another command",
         {"live", "--port", "p", "--phone", "1", "--out", "x"},
         "unknown option --out for live"},
        {"a command's option ahead of the command",
         {"--format", "json", "live"},
         "unknown option --format"},
        {"unknown short option", {"live", "-x"}, "unknown option -x"},
        {"an argument after the command",
         {"live", "extra"},
         "unexpected argument \"extra\" after the command live"},
        {"a switch given a value",
         {"archive", "--port", "p", "--phone", "1", "--clear=yes"},
         "--clear takes no value"},
        {"speed in words",
         {"live", "--port", "p", "--phone", "1", "--speed", "fast"},
         "--speed needs a whole number of bits per second, not \"fast\""},
        {"speed of zero",
         {"live", "--port", "p", "--phone", "1", "--speed", "0"},
         "--speed needs a whole number of bits per second, not \"0\""},
        {"unknown format",
         {"live", "--port", "p", "--phone", "1", "--format", "xml"},
         "--format needs text, csv or json, not \"xml\""},
        {"phone with a line break",
         {"live", "--port", "p", "--phone", "050\r\nATH"},
         "--phone needs a value without control characters"},
        {"empty phone",
         {"live", "--port", "p", "--phone", ""},
         "--phone needs a value without control characters"},
        {"port with a tab",
         {"live", "--port", "p\t1", "--phone", "1"},
         "--port needs a value without control characters"},
        {"out and csv the same file",
         {"archive", "--port", "p", "--phone", "1", "--out", "a", "--csv", "a"},
         "--out and --csv name the same file"},
        {"archive cleared after a read to standard output",
         {"archive", "--port", "p", "--phone", "1", "--out", "-", "--clear"},
         "--clear needs the archive in a file on the disk, not on standard output (--out -)"},
        {"two ports outside a sweep",
         {"live", "--port", "a", "--port", "b", "--phone", "1"},
         "only sweep takes --port more than once"},
        {"negative retries",
         {"sweep", "--stations", "s", "--retries", "-1"},
         "--retries needs a whole number, not \"-1\""},
        {"retry after with a unit",
         {"sweep", "--stations", "s", "--retry-after", "5m"},
         "--retry-after needs a whole number, not \"5m\""},
        {"sweep clear without archive",
         {"sweep", "--stations", "s", "--clear"},
         "--clear needs --archive"},
        {"sweep worker without a port", {"sweep-worker", "--archive"}, "sweep-worker needs --port"},
        {"import without a file", {"import", "--phone", "1"}, "import needs one file"},
        {"import without a phone", {"import", "a.txt"}, "import needs --phone"},
        {"import of two files",
         {"import", "a.txt", "b.txt", "--phone", "1"},
         "unexpected argument \"b.txt\" after the command import"},
        {"import read date that does not exist",
         {"import", "a.txt", "--phone", "1", "--read-date", "2026-02-30"},
         "--read-date needs a date (2025-03-10 or 10.03.2025), not \"2026-02-30\""},
        {"history export without a phone",
         {"history", "--csv", "x.csv"},
         "history needs --phone to export or name a station"},
        {"history with two exports",
         {"history", "--phone", "1", "--csv", "x.csv", "--textres", "t.txt"},
         "--csv and --textres: one export at a time"},
        {"history from in another form",
         {"history", "--phone", "1", "--from", "1.1.2026", "--csv", "x"},
         "--from needs a date (2025-03-10 or 10.03.2025), not \"1.1.2026\""},
        {"archive no store with a database",
         {"archive", "--port", "p", "--phone", "1", "--no-store", "--db", "h.sqlite"},
         "--no-store and --db: the one leaves the database alone, the other names it"},
        {"archive end after silence with clear",
         {"archive", "--port", "p", "--phone", "1", "--end-after-silence", "2", "--clear"},
         "--clear reads to the station's own end of the archive; --end-after-silence cannot go "
         "with it"},
        {"end after silence with a unit",
         {"sweep", "--stations", "s", "--archive", "--end-after-silence", "2s"},
         "--end-after-silence needs a whole number of seconds up to 600, not \"2s\""},
        {"end after silence over 600",
         {"sweep", "--stations", "s", "--end-after-silence", "601"},
         "--end-after-silence needs a whole number of seconds up to 600, not \"601\""},
        {"sweep with stations and a queue",
         {"sweep", "--stations", "s", "--queue", "night"},
         "sweep needs either --stations (a file) or --queue (a shared queue)"},
        {"lease without a queue",
         {"sweep", "--stations", "s", "--lease", "60"},
         "--lease needs --queue"},
        {"lease of zero",
         {"sweep", "--queue", "night", "--lease", "0"},
         "--lease needs a whole number above 0, not \"0\""},
        {"queue without a name", {"queue"}, "queue needs one queue name"},
        {"queue with two actions",
         {"queue", "night", "--rounds", "--stations", "s"},
         "queue takes one of --stations, --rounds and --new-round at a time"},
    }),
    test::RowName{});

} // namespace
} // namespace skz::cli
