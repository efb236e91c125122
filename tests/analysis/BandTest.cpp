#include "analysis/Band.h"

#include <gtest/gtest.h>

namespace skz::analysis {
namespace {

TEST(BandTest, PresetsByKeyAndByRussianName) {
    EXPECT_EQ(DefaultBand(), (Band{90, 250, "с омической составляющей"}));
    EXPECT_EQ(PresetBand("polarization"), (Band{85, 115, "поляризационный"}));
    EXPECT_EQ(PresetBand("поляризационный"), (Band{85, 115, "поляризационный"}));
    EXPECT_EQ(PresetBand("ohmic"), DefaultBand());
    EXPECT_FALSE(PresetBand("Ohmic"));
}

TEST(BandTest, ParsesVoltsWithDotOrComma) {
    struct Row {
        const char* text;
        std::optional<Band> band;
    };
    const Row rows[] = {
        {"0.85..1.15", Band{85, 115, "поляризационный"}},
        {"0,9..2,5", Band{90, 250, "с омической составляющей"}},
        {"1..2", Band{100, 200, "заданный"}},
        {"0,855..1", std::nullopt},
        {"1.2..1.1", std::nullopt},
        {"1.2-1.5", std::nullopt},
        {"..1", std::nullopt},
        {"1...2", std::nullopt},
        {"-1..2", std::nullopt},
        {"1.,2", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseBand(row.text), row.band);
    }
}

} // namespace
} // namespace skz::analysis
