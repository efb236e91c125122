#include "link/modem/UssdRequest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

TEST(UssdCommand, CarriesTheCodeAndRefusesWhatCouldInjectACommand) {
    EXPECT_EQ(UssdCommand("*101#"), "AT+CUSD=1,\"*101#\",15\r\n");
    EXPECT_EQ(UssdCommand("101#"), "AT+CUSD=1,\"101#\",15\r\n");
    EXPECT_EQ(UssdCommand(std::string(32, '#')).has_value(), true);
    for (const std::string& refused :
         std::vector<std::string>{"", "*101#\"\r\nATD0800", "*101#\r", "*1 01#", "*101#,15",
                                  std::string(33, '1'), "*１０１#"}) {
        EXPECT_FALSE(UssdCommand(refused).has_value()) << refused;
    }
}

} // namespace
} // namespace skz
