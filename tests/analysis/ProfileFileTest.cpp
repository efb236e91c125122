/*
 * Checks the built-in fleet profiles and the text format that adds to them or changes them.
 * ParseProfiles starts from the profiles it is handed, applies the text section by section, and
 * returns the resulting list or an error that names the line. FindProfile then looks a profile up
 * by name. Outage limits are written in hours but kept in seconds, while the daily limit is in
 * seconds in both places.
 */
#include "analysis/fleet/ProfileFile.h"

#include "RowName.h"

#include <gtest/gtest.h>

namespace skz::analysis::fleet {
namespace {

constexpr std::int64_t HOUR = 3600;

TEST(FleetProfiles, TheBuiltInOnesCarryTheirSourcesThresholds) {
    const auto& profiles = BuiltInProfiles();
    const FleetProfile* uni = FindProfile(profiles, "uni-11094");
    const FleetProfile* gost = FindProfile(profiles, "gost-34182");
    const FleetProfile* cfr = FindProfile(profiles, "cfr-192");
    const FleetProfile* all = FindProfile(profiles, DEFAULT_PROFILE);
    // The pointers are dereferenced below, so a missing profile has to end the test here.
    ASSERT_TRUE(uni && gost && cfr && all);
    EXPECT_EQ(uni->dailyOutOfBandLimit, 3600);
    EXPECT_EQ(gost->maxOutagesPerQuarter, 1);
    EXPECT_EQ(gost->maxOutageSeconds, 80 * HOUR);
    EXPECT_EQ(cfr->readIntervalDays, 76);
    // The default profile joins the others: the daily limit of one, both outage limits of the
    // second and the read interval of the third.
    EXPECT_EQ(all->dailyOutOfBandLimit, uni->dailyOutOfBandLimit);
    EXPECT_EQ(all->maxOutagesPerQuarter, gost->maxOutagesPerQuarter);
    EXPECT_EQ(all->maxOutageSeconds, gost->maxOutageSeconds);
    EXPECT_EQ(all->readIntervalDays, cfr->readIntervalDays);
    EXPECT_EQ(FindProfile(profiles, "iso-15589"), nullptr);
}

TEST(FleetProfiles, AFileAddsAProfileAndChangesABuiltInOne) {
    // The text also tries what the parser must put up with: a comment, a CRLF ending, an empty
    // line, and spaces or none around keys and values.
    const ProfileFile file = ParseProfiles("# the night line\r\n"
                                           "\n"
                                           "[night-line]\n"
                                           "  band = 0,85..1,15  \n"
                                           "daily-out-of-band-limit=1800\n"
                                           "max-outages-per-quarter = 2\n"
                                           "max-outage-hours = 24\n"
                                           "read-interval-days = 31\n"
                                           "[gost-34182]\n"
                                           "max-outage-hours = none\n"
                                           "band = polarization\n",
                                           BuiltInProfiles());
    ASSERT_FALSE(file.Failed()) << file.ErrorText();
    // Only night-line is new. The section [gost-34182] changes the built-in profile in its place,
    // so the list grows by one and not by two.
    ASSERT_EQ(file.profiles.size(), BuiltInProfiles().size() + 1);
    const FleetProfile* night = FindProfile(file.profiles, "night-line");
    ASSERT_NE(night, nullptr);
    // The commas are read as decimal points, and the limits become hundredths of a volt.
    EXPECT_EQ(night->band, NamedBand(85, 115));
    EXPECT_EQ(night->dailyOutOfBandLimit, 1800);
    EXPECT_EQ(night->maxOutagesPerQuarter, 2);
    // 24 hours are kept as 86'400 seconds.
    EXPECT_EQ(night->maxOutageSeconds, 24 * HOUR);
    EXPECT_EQ(night->readIntervalDays, 31);
    const FleetProfile* gost = FindProfile(file.profiles, "gost-34182");
    ASSERT_NE(gost, nullptr);
    EXPECT_EQ(gost->maxOutagesPerQuarter, 1) << "a key not given keeps the built-in value";
    // "none" removes a limit that the built-in profile had, which differs from leaving the key
    // out.
    EXPECT_EQ(gost->maxOutageSeconds, std::nullopt);
    EXPECT_EQ(gost->band, *PresetBand("polarization"));
}

TEST(FleetProfiles, ANewProfileStartsWithTheDefaultBandAndNoRule) {
    // With no profiles to start from, the result holds just what the text made.
    const ProfileFile file = ParseProfiles("[bare]\n", {});
    ASSERT_FALSE(file.Failed()) << file.ErrorText();
    ASSERT_EQ(file.profiles.size(), 1u);
    // The four empty values are the limits: a section without keys sets no rule.
    EXPECT_EQ(file.profiles[0], (FleetProfile{"bare", "", DefaultBand(), {}, {}, {}, {}}));
}

// error is compared as a whole, so a change to a message's wording must be made here too.
struct BadFile {
    std::string name;
    std::string text;
    std::string error;
};

class BadProfileFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadProfileFile, IsRefusedWithTheLineAndTheReason) {
    EXPECT_EQ(ParseProfiles(GetParam().text, BuiltInProfiles()).ErrorText(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    FleetProfiles, BadProfileFile,
    ::testing::ValuesIn(std::vector<BadFile>{
        {"a key before any section", "# x\nband = ohmic\n",
         "line 2: \"band\" comes before any [profile]"},
        {"an unclosed section", "[night\n", "line 1: a section's name needs a closing ']'"},
        {"an empty section name", "[ ]\n",
         "line 1: a profile's name is letters, digits, '-', '_' and '.', not \"\""},
        {"a section twice", "[a]\n\n[b]\n[a]\n", "line 4: profile \"a\" is given twice"},
        {"an unknown key", "[a]\nmax-outages = 2\n",
         "line 2: unknown key \"max-outages\" (band, daily-out-of-band-limit, "
         "max-outages-per-quarter, max-outage-hours, read-interval-days)"},
        {"a key twice", "[a]\nread-interval-days = 3\nread-interval-days = 4\n",
         "line 3: \"read-interval-days\" is given twice in [a]"},
        {"no equals sign", "[a]\nread-interval-days 3\n",
         "line 2: neither \"[name]\" nor \"key = value\""},
        {"a negative number", "[a]\r\nmax-outage-hours = -1\r\n",
         "line 2: max-outage-hours needs a whole number or none, not \"-1\""},
        {"a decimal number", "[a]\ndaily-out-of-band-limit = 1.5\n",
         "line 2: daily-out-of-band-limit needs a whole number or none, not \"1.5\""},
        {"an empty value", "[a]\nmax-outages-per-quarter =\n",
         "line 2: max-outages-per-quarter needs a whole number or none, not \"\""},
        {"a bad band", "[a]\nband = 1.15..0.85\n",
         "line 2: band needs ohmic, polarization or LO..HI in volts (0.85..1.15), not "
         "\"1.15..0.85\""},
    }),
    test::RowName{});

} // namespace
} // namespace skz::analysis::fleet
