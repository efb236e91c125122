/*
 * Checks the choice of axis limits, tick count and decimals for a range of values. A table gives
 * exact results for chosen ranges, and a second test runs many combinations and checks only the
 * rules that must hold for each.
 */
#include "graphic/ValueScale.h"

#include "RowName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace skz::graphic {
namespace {

// The expected scale is written as min, max, ticks and decimals. Ticks include both ends, so 42 to
// 50 with 5 ticks means steps of 2.
struct ScaleCase {
    const char* name;
    double lowest;
    double highest;
    int mostTicks;
    ValueScale expected;
};

class ScaleForValues : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleForValues, RoundStepsAroundTheValuesNeverBelowZeroForPositiveFigures) {
    const auto& [name, lowest, highest, mostTicks, expected] = GetParam();
    const ValueScale scale = ScaleFor(lowest, highest, mostTicks);
    EXPECT_DOUBLE_EQ(scale.min, expected.min);
    EXPECT_DOUBLE_EQ(scale.max, expected.max);
    EXPECT_EQ(scale.ticks, expected.ticks);
    EXPECT_EQ(scale.decimals, expected.decimals);
}

// For the single value 220, 5 percent is 11, so 209 to 231 has to be covered; steps of 10 then
// give 200 to 240.
INSTANTIATE_TEST_SUITE_P(
    ScaleFor, ScaleForValues,
    testing::ValuesIn(std::vector<ScaleCase>{
        {"steps of 2", 43.1, 49.6, 6, {42, 50, 5, 0}},
        {"from zero, not below it", 0, 49.6, 6, {0, 60, 4, 0}},
        {"steps of a tenth", 1.12, 1.31, 5, {1.1, 1.4, 4, 1}},
        {"steps of two tenths", 0.55, 1.38, 9, {0.4, 1.6, 7, 1}},
        {"an energy counter", 12345, 12500, 4, {12300, 12600, 4, 0}},
        {"one value gets 5 percent either side", 220, 220, 5, {200, 240, 5, 0}},
        {"nothing but zero", 0, 0, 5, {0, 0.6, 4, 1}},
        {"negative figures go below zero", -1.2, 1.2, 5, {-2, 2, 5, 0}},
        {"three ticks", 11.5, 12.75, 3, {11, 13, 3, 0}},
        {"steps of 0.025 need three decimals", 0.02, 0.13, 7, {0, 0.15, 7, 3}},
    }),
    test::RowName{});

TEST(ScaleFor, AlwaysCoversTheValuesWithinTheTicksAllowed) {
    for (const double lowest : {-30000.0, -1.0, 0.0, 0.004, 1.2, 47.0, 219.5, 12345.67}) {
        for (const double width : {0.0, 0.01, 0.3, 7.0, 150.0, 9999.0}) {
            for (const int mostTicks : {2, 3, 5, 9}) {
                // Names the combination in a failure message, as the loops share the same checks.
                SCOPED_TRACE(testing::Message()
                             << lowest << " + " << width << ", at most " << mostTicks << " ticks");
                const ValueScale scale = ScaleFor(lowest, lowest + width, mostTicks);
                EXPECT_LE(scale.min, lowest);
                EXPECT_GE(scale.max, lowest + width);
                // Three ticks are accepted even when two are asked for. From -1 to 6, zero lies
                // inside the range and is a multiple of any step, so ends on whole steps need at
                // least three.
                EXPECT_LE(scale.ticks, std::max(3, mostTicks));
                EXPECT_GE(scale.ticks, 2);
                // Values that are not negative must not get an axis reaching below zero.
                if (lowest >= 0) {
                    EXPECT_GE(scale.min, 0.0);
                }
            }
        }
    }
}

} // namespace
} // namespace skz::graphic
