#include "proto/presets/PhoneNumber.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

TEST(TestNumber, AcceptsDigitsWhoseValueIsAPositive32BitNumber) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"2147483647", 1},
        {"2147483648", 0},
        {"0", 0},
        {"0000", 0},
        {"0501234567", 1},
        {"00000000000002147483647", 1},
        {"1", 1},
        {"", 0},
        {"12 34", 0},
        {" 1234", 0},
        {"1234 ", 0},
        {"*101#", 0},
        {"-5", 0},
        {"+5", 0},
        {"79161234567", 0},
        {"99999999999999999999999", 0},
        {"Номер телефона", 0},
    };
    for (const auto& [number, expected] : cases) {
        SCOPED_TRACE(testing::Message() << '"' << number << '"');
        EXPECT_EQ(TestNumber(number), expected);
    }
}

} // namespace
} // namespace skz
