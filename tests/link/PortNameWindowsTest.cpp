// On Windows a port name that "Preset.ini" does not map is the system's own COM name.

#include "RowName.h"
#include "link/serial/PortName.h"

#include <gtest/gtest.h>
#include <vector>

namespace skz {
namespace {

struct ComName {
    const char* name;
    const char* port;
};

class ComNameOnWindows : public testing::TestWithParam<ComName> {};

TEST_P(ComNameOnWindows, IsUsedAsItStands) {
    EXPECT_EQ(SystemPortDevice(GetParam().port), GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(Names, ComNameOnWindows,
                         testing::ValuesIn(std::vector<ComName>{
                             {"COM1", "COM1"},
                             {"COM7", "COM7"},
                             {"COM12", "COM12"},
                             {"device path of COM3", "\\\\.\\COM3"},
                         }),
                         test::RowName{});

} // namespace
} // namespace skz
