/*
 * Checks, row by row, that TestNumber answers 1 for a text of plain digits whose value lies from 1
 * to 2147483647, and 0 for the other rows: zero, larger values, blanks, signs, letters and the
 * empty text.
 */
#include "proto/presets/PhoneNumber.h"

#include "RowName.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

struct NumberCase {
    const char* name;
    std::string number;
    std::int32_t expected;
};

class TestNumberRows : public testing::TestWithParam<NumberCase> {};

TEST_P(TestNumberRows, AcceptsDigitsWhoseValueIsAPositive32BitNumber) {
    EXPECT_EQ(TestNumber(GetParam().number), GetParam().expected);
}

// The value decides, not the length: 2147483647 passes behind a run of zeros, while 79161234567
// fails for being above the limit. The row beyond any integer does not even fit 64 bits, so a
// plain conversion would overflow before it could be compared.
INSTANTIATE_TEST_SUITE_P(Numbers, TestNumberRows,
                         testing::ValuesIn(std::vector<NumberCase>{
                             {"largest 32 bit", "2147483647", 1},
                             {"one beyond 32 bit", "2147483648", 0},
                             {"zero", "0", 0},
                             {"zeros", "0000", 0},
                             {"mobile number", "0501234567", 1},
                             {"leading zeros before the largest", "00000000000002147483647", 1},
                             {"one", "1", 1},
                             {"empty", "", 0},
                             {"blank inside", "12 34", 0},
                             {"leading blank", " 1234", 0},
                             {"trailing blank", "1234 ", 0},
                             {"USSD code", "*101#", 0},
                             {"minus sign", "-5", 0},
                             {"plus sign", "+5", 0},
                             {"eleven digits", "79161234567", 0},
                             {"beyond any integer", "99999999999999999999999", 0},
                             {"Cyrillic", "Номер телефона", 0},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz
