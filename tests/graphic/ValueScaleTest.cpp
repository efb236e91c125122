#include "graphic/ValueScale.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace skz::graphic {
namespace {

TEST(ScaleFor, RoundStepsAroundTheValuesNeverBelowZeroForPositiveFigures) {
    struct Case {
        double lowest;
        double highest;
        int mostTicks;
        ValueScale expected;
    };
    const std::vector<Case> cases = {
        {43.1, 49.6, 6, {42, 50, 5, 0}},         // steps of 2
        {0, 49.6, 6, {0, 60, 4, 0}},             // from zero, not below it
        {1.12, 1.31, 5, {1.1, 1.4, 4, 1}},       //
        {0.55, 1.38, 9, {0.4, 1.6, 7, 1}},       //
        {12345, 12500, 4, {12300, 12600, 4, 0}}, // an energy counter
        {220, 220, 5, {200, 240, 5, 0}},         // one value: 5 % either side
        {0, 0, 5, {0, 0.6, 4, 1}},               // nothing but zero
        {-1.2, 1.2, 5, {-2, 2, 5, 0}},           // negative figures go below zero
        {11.5, 12.75, 3, {11, 13, 3, 0}},        //
        {0.02, 0.13, 7, {0, 0.15, 7, 3}},        // steps of 0.025 need three decimals
    };
    for (const auto& [lowest, highest, mostTicks, expected] : cases) {
        SCOPED_TRACE(testing::Message() << lowest << ".." << highest);
        const ValueScale scale = ScaleFor(lowest, highest, mostTicks);
        EXPECT_DOUBLE_EQ(scale.min, expected.min);
        EXPECT_DOUBLE_EQ(scale.max, expected.max);
        EXPECT_EQ(scale.ticks, expected.ticks);
        EXPECT_EQ(scale.decimals, expected.decimals);
    }
}

TEST(ScaleFor, AlwaysCoversTheValuesWithinTheTicksAllowed) {
    for (const double lowest : {-30000.0, -1.0, 0.0, 0.004, 1.2, 47.0, 219.5, 12345.67}) {
        for (const double width : {0.0, 0.01, 0.3, 7.0, 150.0, 9999.0}) {
            for (const int mostTicks : {2, 3, 5, 9}) {
                SCOPED_TRACE(testing::Message()
                             << lowest << " + " << width << ", at most " << mostTicks << " ticks");
                const ValueScale scale = ScaleFor(lowest, lowest + width, mostTicks);
                EXPECT_LE(scale.min, lowest);
                EXPECT_GE(scale.max, lowest + width);
                EXPECT_LE(scale.ticks, std::max(3, mostTicks));
                EXPECT_GE(scale.ticks, 2);
                if (lowest >= 0) {
                    EXPECT_GE(scale.min, 0.0);
                }
            }
        }
    }
}

} // namespace
} // namespace skz::graphic
