// The live values' registers and figures, as the live window and skzctl both take them.

#include "proto/station/LiveFields.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

// The words array has two slots for every case; a field held in one register uses the first and
// the 0 behind it is never passed on.
struct FigureCase {
    const char* name;
    LiveValue value;
    std::array<std::int32_t, 2> words;
    std::string figure;
};

class LiveFigure : public testing::TestWithParam<FigureCase> {};

TEST_P(LiveFigure, IsTheRegistersConverted) {
    const LiveField& field = LiveFieldOf(GetParam().value);
    // Cuts the words down to the number of registers the field itself declares, so a wrong count
    // shows up as a wrong figure.
    const auto words = std::span(GetParam().words).first(static_cast<std::size_t>(field.count));
    EXPECT_EQ(LiveFieldText(field, words, ","), GetParam().figure);
}

// 0xFF88 is 65416, or -120 as a signed 16-bit number, so the same register reads -1,20 or 654,16
// depending on the field. Energy takes its low word first: 1 * 65536 + 4464 = 70000, shown as
// 700,00.
INSTANTIATE_TEST_SUITE_P(
    Conversions, LiveFigure,
    testing::Values(
        FigureCase{"voltage", LiveValue::OutputVoltage, {1234, 0}, "12,34"},
        FigureCase{"potential_with_its_sign", LiveValue::Potential, {0xFF88, 0}, "-1,20"},
        FigureCase{"mean_potential_unsigned", LiveValue::PotentialMean, {0xFF88, 0}, "654,16"},
        FigureCase{"energy_from_two_registers", LiveValue::Energy, {4464, 1}, "700,00"},
        FigureCase{"temperature", LiveValue::Temperature, {2150, 0}, "21,50"}),
    [](const testing::TestParamInfo<FigureCase>& info) { return info.param.name; });

// The second argument is the register number of the block's first word. Energy occupies registers
// 33 and 34, so it starts at index 33 - 31 = 2 and yields 12 and 13.
TEST(LiveFields, AFieldIsShownFromABlockOnlyWhenTheBlockHoldsAllItsRegisters) {
    const std::array<std::int32_t, 5> block = {10, 11, 12, 13, 14}; // registers 31..35
    const auto mains = FieldWords(LiveFieldOf(LiveValue::Mains), 31, block);
    ASSERT_TRUE(mains);
    EXPECT_EQ(std::vector(mains->begin(), mains->end()), std::vector<std::int32_t>({10}));
    const auto energy = FieldWords(LiveFieldOf(LiveValue::Energy), 31, block);
    ASSERT_TRUE(energy);
    EXPECT_EQ(std::vector(energy->begin(), energy->end()), std::vector<std::int32_t>({12, 13}));
    // This block starts at 33 and ends there, so half of Energy is missing and nothing may be
    // shown.
    EXPECT_FALSE(FieldWords(LiveFieldOf(LiveValue::Energy), 33, std::span(block).first(1)));
    EXPECT_FALSE(FieldWords(LiveFieldOf(LiveValue::OutputVoltage), 31, block));
    EXPECT_FALSE(FieldWords(LiveFieldOf(LiveValue::Temperature), 31, block));
}

} // namespace
} // namespace skz
