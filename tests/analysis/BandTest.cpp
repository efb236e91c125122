/*
 * Checks the preset bands and the text form of a band. Limits are whole hundredths of a volt, so
 * "0.85..1.15" gives 85 and 115. A parsed range equal to a preset carries the preset's name, while
 * 1..2, which matches none, is named "заданный".
 */
#include "analysis/Band.h"

#include "RowName.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace skz::analysis {
namespace {

TEST(BandTest, PresetsByKeyAndByRussianName) {
    EXPECT_EQ(DefaultBand(), (Band{90, 250, "с омической составляющей"}));
    EXPECT_EQ(PresetBand("polarization"), (Band{85, 115, "поляризационный"}));
    EXPECT_EQ(PresetBand("поляризационный"), (Band{85, 115, "поляризационный"}));
    EXPECT_EQ(PresetBand("ohmic"), DefaultBand());
    // Keys are matched with their letter case.
    EXPECT_FALSE(PresetBand("Ohmic"));
}

// band is std::nullopt for text that must be refused, such as "0,855..1", whose third decimal does
// not fit into hundredths.
struct BandRow {
    const char* name;
    const char* text;
    std::optional<Band> band;
};

class BandText : public testing::TestWithParam<BandRow> {};

TEST_P(BandText, ParsesVoltsWithDotOrComma) {
    EXPECT_EQ(ParseBand(GetParam().text), GetParam().band);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BandText,
    testing::ValuesIn(std::vector<BandRow>{
        {"dots, the polarisation band", "0.85..1.15", Band{85, 115, "поляризационный"}},
        {"commas, the ohmic band", "0,9..2,5", Band{90, 250, "с омической составляющей"}},
        {"whole volts, a band of its own", "1..2", Band{100, 200, "заданный"}},
        {"three decimals", "0,855..1", std::nullopt},
        {"lower above upper", "1.2..1.1", std::nullopt},
        {"a dash between", "1.2-1.5", std::nullopt},
        {"no lower", "..1", std::nullopt},
        {"three dots", "1...2", std::nullopt},
        {"negative lower", "-1..2", std::nullopt},
        {"no range", "1.,2", std::nullopt},
    }),
    test::RowName{});

} // namespace
} // namespace skz::analysis
