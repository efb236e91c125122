// The station number as both faces accept it before anything is written to register 42.

#include "proto/station/SettingsRules.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace skz {
namespace {

// An empty number means the text is refused. That is a different outcome from 0, which is a valid
// station number.
struct NumberCase {
    const char* name;
    std::string_view typed;
    std::optional<std::int32_t> number;
};

class StationNumber : public testing::TestWithParam<NumberCase> {};

// The comparison is between two optionals, so a refused text fails against a number and an
// accepted one fails against nullopt.
TEST_P(StationNumber, IsDecimalDigitsTheRegisterHolds) {
    EXPECT_EQ(StationNumberValue(GetParam().typed), GetParam().number);
}

// The register holds 16 bits, so 65535 passes and 65536 is refused. The twenty nines exceed even
// 64 bits, so a parser has to notice overflow instead of wrapping round to a small number. Case
// names become part of the test name and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Typed, StationNumber,
    testing::Values(
        NumberCase{"zero", "0", 0}, NumberCase{"plain", "1234", 1234},
        NumberCase{"leading_zeros", "0042", 42}, NumberCase{"largest", "65535", MAX_STATION_NUMBER},
        NumberCase{"one_above_the_register", "65536", std::nullopt},
        NumberCase{"far_above", "99999999999999999999", std::nullopt},
        NumberCase{"plus_sign", "+42", std::nullopt}, NumberCase{"minus_sign", "-1", std::nullopt},
        NumberCase{"minus_zero", "-0", std::nullopt},
        NumberCase{"blank_before", " 42", std::nullopt},
        NumberCase{"blank_after", "42 ", std::nullopt}, NumberCase{"letter", "12a", std::nullopt},
        NumberCase{"hexadecimal", "0x2A", std::nullopt},
        NumberCase{"decimal_part", "42,0", std::nullopt}, NumberCase{"empty", "", std::nullopt}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

} // namespace
} // namespace skz
