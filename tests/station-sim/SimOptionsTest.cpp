/*
 * Feeds argument lists to the option parser and checks the three things it returns: the options,
 * an error text and the help flag. An accepted list leaves the error empty and a refused one puts
 * some text there, whose wording is mostly left free. Each Parse call starts again from the
 * defaults, so switches that set the same field are tried in separate calls. The last test ties
 * the help text to the switches the parser knows.
 */
#include "station-sim/SimOptions.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::sim {
namespace {

// Taking the vector by value lets a test write its arguments as a braced list. The vector is gone
// when this returns, but the views in it point at string literals, which last as long as the
// program.
ParsedOptions Parse(std::vector<std::string_view> args) {
    return ParseOptions(args);
}

TEST(SimOptions, DefaultsAreAGsmDataCallWithATwentyRecordArchive) {
    const auto parsed = Parse({});
    // An assertion rather than an expectation: once the defaults are refused, the field checks
    // below would tell nothing more, so the test stops here and shows the error text.
    ASSERT_EQ(parsed.error, "");
    const auto& o = parsed.options;
    EXPECT_FALSE(parsed.help);
    EXPECT_EQ(o.baud, 9600);
    EXPECT_EQ(o.cmdBaud, 115200);
    EXPECT_EQ(o.modem.dialDelay, Milliseconds{500});
    EXPECT_EQ(o.modem.ussdDelay, Milliseconds{1000});
    EXPECT_EQ(o.modem.dial, DialOutcome::Connect);
    EXPECT_EQ(o.station.records, 20);
    EXPECT_EQ(o.station.firstDay, DEFAULT_FIRST_DAY);
    EXPECT_EQ(o.station.recordGap, Milliseconds{20});
    EXPECT_EQ(o.station.seed, 1u);
    // Zero stands for "not given" here. The switch itself refuses 0, as a row of RefusedOptions
    // checks, so the default cannot be confused with a value from the command line.
    EXPECT_EQ(o.vanishAfter, 0);
}

TEST(SimOptions, EverySwitchIsUnderstood) {
    // Where the test above pins a default, the value given here differs from it, so a switch that
    // was accepted but not stored would show. Switches without a value stand directly before
    // others, as "--no-modem" before "--error-on", which shows that they do not swallow the next
    // argument.
    const auto parsed = Parse({"--link",
                               "/tmp/x/ttySKZ",
                               "--log",
                               "/tmp/x/log",
                               "--baud",
                               "0",
                               "--cmd-baud",
                               "19200",
                               "--dial-delay-ms",
                               "10",
                               "--ussd-delay-ms",
                               "20",
                               "--records",
                               "3",
                               "--first-day",
                               "2026-02-28",
                               "--record-gap-ms",
                               "0",
                               "--pause-after",
                               "7",
                               "--pause-ms",
                               "3000",
                               "--seed",
                               "4000000000",
                               "--no-modem",
                               "--error-on",
                               "ATE0",
                               "--error-on",
                               "at&d1",
                               "--busy",
                               "--mute",
                               "--bad-lrc",
                               "--exception",
                               "4",
                               "--flood",
                               "500",
                               "--noise",
                               "--hangup-mid-answer",
                               "--vanish-after",
                               "3",
                               "--set",
                               "3=150",
                               "--set",
                               "1=0xF130",
                               "--ussd-text",
                               "Баланс 5 грн",
                               "--ussd-scheme",
                               "72",
                               "--ussd-silent"});
    ASSERT_EQ(parsed.error, "");
    const auto& o = parsed.options;
    EXPECT_EQ(o.link, "/tmp/x/ttySKZ");
    EXPECT_EQ(o.log, "/tmp/x/log");
    // Zero is a valid value for this switch, although -1 is refused; the lower limit is therefore
    // 0, not 1.
    EXPECT_EQ(o.baud, 0);
    EXPECT_EQ(o.cmdBaud, 19200);
    EXPECT_EQ(o.modem.dialDelay, Milliseconds{10});
    EXPECT_EQ(o.modem.ussdDelay, Milliseconds{20});
    EXPECT_EQ(o.station.records, 3);
    EXPECT_EQ(o.station.firstDay,
              std::chrono::sys_days{std::chrono::year{2026} / std::chrono::February / 28});
    EXPECT_EQ(o.station.recordGap, Milliseconds{0});
    EXPECT_EQ(o.station.pauseAfter, 7);
    EXPECT_EQ(o.station.pause, Milliseconds{3000});
    // 4000000000 lies above 2147483647, the top of a signed 32-bit number, and below 4294967295,
    // so the seed has to be read as unsigned. A negative seed is still refused rather than wrapped
    // round.
    EXPECT_EQ(o.station.seed, 4000000000u);
    EXPECT_TRUE(o.modem.noModem);
    // A repeated switch adds to the list in the order given, and the text is kept as typed:
    // "at&d1" is not turned into capitals by the parser.
    EXPECT_EQ(o.modem.errorOn, (std::vector<std::string>{"ATE0", "at&d1"}));
    EXPECT_EQ(o.modem.dial, DialOutcome::Busy);
    EXPECT_TRUE(o.station.mute);
    EXPECT_TRUE(o.station.badLrc);
    EXPECT_EQ(o.station.exception, Byte{4});
    EXPECT_EQ(o.station.flood, 500);
    EXPECT_TRUE(o.station.noise);
    EXPECT_TRUE(o.station.hangupMidAnswer);
    EXPECT_EQ(o.vanishAfter, 3);
    // The text is one argument with spaces and letters outside ASCII, and it must come through
    // byte for byte.
    EXPECT_EQ(o.modem.ussdText, "Баланс 5 грн");
    EXPECT_EQ(o.modem.ussdScheme, 72);
    EXPECT_TRUE(o.modem.ussdSilent);
    // Values may be decimal or hexadecimal with a 0x prefix; 0xF130 is 61744, which still fits 16
    // bits. The pairs keep the order of the command line, register 3 before register 1, and are
    // not sorted.
    EXPECT_EQ(o.station.pinned,
              (std::vector<std::pair<std::int32_t, std::uint16_t>>{{3, 150}, {1, 0xF130}}));

    // The dial has a single outcome field, which "--busy" fills in the long list above, so the
    // other outcomes need a command line each.
    EXPECT_EQ(Parse({"--no-carrier"}).options.modem.dial, DialOutcome::NoCarrier);
    EXPECT_EQ(Parse({"--silent-dial"}).options.modem.dial, DialOutcome::Silent);
    EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(SimOptions, FaultsOfOneDialledNumberGatherEveryNumberGiven) {
    const auto parsed = Parse({"--busy-number", "0501111111", "--mute-number", "0502222222",
                               "--busy-number", "0503333333"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.modem.busyNumbers,
              (std::vector<std::string>{"0501111111", "0503333333"}));
    EXPECT_EQ(parsed.options.station.muteNumbers, (std::vector<std::string>{"0502222222"}));
    // Naming busy numbers leaves the general outcome alone: a number that is not on the list still
    // connects.
    EXPECT_EQ(parsed.options.modem.dial, DialOutcome::Connect);
    EXPECT_NE(Parse({"--busy-number", ""}).error, "");
    // Here the value is missing altogether, as the switch ends the list; in the line above it is
    // present but empty. Both are errors.
    EXPECT_NE(Parse({"--mute-number"}).error, "");
    const auto later = Parse({"--answer-on-attempt", "0501111111=2", "--answer-on-attempt", "7=1"});
    ASSERT_EQ(later.error, "");
    // The part before the equals sign stays text, so the leading zero of a number survives; only
    // the attempt becomes an integer. The lowest attempt accepted is 1.
    EXPECT_EQ(later.options.modem.answerOnAttempt,
              (std::vector<std::pair<std::string, std::int32_t>>{{"0501111111", 2}, {"7", 1}}));
    // In turn: no equals sign, no number before it, an attempt below 1, and an attempt that is not
    // a number.
    for (const char* refused : {"0501111111", "=2", "0501111111=0", "0501111111=x"}) {
        EXPECT_NE(Parse({"--answer-on-attempt", refused}).error, "") << refused;
    }
}

struct Refused {
    const char* name;
    // The whole command line of the row, switch included, so a row can also leave the value out.
    std::vector<std::string_view> args;
};

class RefusedOptions : public testing::TestWithParam<Refused> {};

TEST_P(RefusedOptions, AreAnError) {
    EXPECT_NE(Parse(GetParam().args).error, "");
}

// Several rows sit just past a limit: 256 is one more than a byte holds, 65536 one more than 16
// bits hold, and 1999-12-31 is the day before the first one allowed. 2025-02-29 has the right form
// but 2025 is no leap year. "96OO" ends in letters, so a parser that stopped at the first
// non-digit would wrongly take it as 96.
INSTANTIATE_TEST_SUITE_P(SimOptions, RefusedOptions,
                         testing::ValuesIn(std::vector<Refused>{
                             {"unknown switch", {"--bogus"}},
                             {"baud without a value", {"--baud"}},
                             {"baud in words", {"--baud", "fast"}},
                             {"negative baud", {"--baud", "-1"}},
                             {"baud with letters for zeros", {"--baud", "96OO"}},
                             {"exception code 0", {"--exception", "0"}},
                             {"exception code above a byte", {"--exception", "256"}},
                             {"flood of 0", {"--flood", "0"}},
                             {"vanish after 0", {"--vanish-after", "0"}},
                             {"negative records", {"--records", "-5"}},
                             {"day off the calendar", {"--first-day", "2025-02-29"}},
                             {"day short a digit", {"--first-day", "2025-3-01"}},
                             {"day before 2000", {"--first-day", "1999-12-31"}},
                             {"empty link", {"--link", ""}},
                             {"negative seed", {"--seed", "-1"}},
                             {"set without a value", {"--set", "3"}},
                             {"set of a register the station lacks", {"--set", "36=1"}},
                             {"set of a value above 16 bits", {"--set", "3=65536"}},
                             {"set of a bare hex prefix", {"--set", "3=0x"}},
                             {"set without a register", {"--set", "=5"}},
                             {"USSD text with a quote", {"--ussd-text", "a\"b"}},
                             {"USSD scheme above a byte", {"--ussd-scheme", "256"}},
                         }),
                         test::RowName{});

TEST(SimOptions, HelpExplainsEverySwitchAndTheLog) {
    const std::string help(HelpText());
    for (const char* name : {"--link",
                             "--log",
                             "--baud",
                             "--cmd-baud",
                             "--dial-delay-ms",
                             "--ussd-delay-ms",
                             "--records",
                             "--first-day",
                             "--record-gap-ms",
                             "--seed",
                             "--no-modem",
                             "--error-on",
                             "--busy",
                             "--no-carrier",
                             "--silent-dial",
                             "--mute",
                             "--bad-lrc",
                             "--exception",
                             "--flood",
                             "--noise",
                             "--hangup-mid-answer",
                             "--vanish-after",
                             "--set",
                             "--ussd-text",
                             "--ussd-silent",
                             "--busy-number",
                             "--mute-number",
                             "--answer-on-attempt"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
        // A switch that needs a value is an error when given alone, so the error cannot be
        // expected to be empty. Only the word "unknown" in it would mean that the parser lacks a
        // switch the help describes.
        EXPECT_EQ(Parse({name}).error.find("unknown"), std::string::npos) << name;
    }
    // The spaces around rx, tx and ev keep those letters inside a longer word from counting as a
    // match.
    for (const char* topic : {"READY", "DTR", "DISCONNECT", " rx ", " tx ", " ev "}) {
        EXPECT_NE(help.find(topic), std::string::npos) << topic;
    }
}

} // namespace
} // namespace skz::sim
