// skzctl run in this process against skz-station-sim: a fault that escapes a command in the
// middle of an archive read ends skzctl with status 1 and the reason, and the data call is
// hung up on the way out.

#include "LineBytes.h"
#include "StationSim.h"
#include "cli/commands/Skzctl.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace skz::test {
namespace {

// Standard output that takes the first `lines` lines, then fails by throwing, as a stream
// set to throw does when its device fails.
class FailingAfterLines : public std::streambuf {
public:
    explicit FailingAfterLines(int lines) : lines_(lines) {}

protected:
    int_type overflow(int_type character) override {
        if (lines_ == 0) {
            throw std::runtime_error("standard output failed");
        }
        if (character == '\n') {
            --lines_;
        }
        return character;
    }

private:
    int lines_;
};

TEST(FaultInTheRead, EndsSkzctlWithTheReasonAndTheCallHungUp) {
    StationSim sim({"--records", "20", "--dial-delay-ms", "20"});
    FailingAfterLines failing(2);
    std::ostream out(&failing);
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    const int status = cli::RunSkzctl(
        {"--port", sim.Link(), "--phone", "0501234567", "archive", "--out", "-", "--no-store"}, out,
        err);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.str().find("skzctl: stopped by a fault: standard output failed\n"),
              std::string::npos)
        << err.str();
    sim.Stop();
    const std::string received = sim.Received();
    EXPECT_NE(received.find("history"), std::string::npos) << "the read had begun";
    EXPECT_TRUE(received.ends_with(kHangUp)) << "the call is hung up: " << received;
}

} // namespace
} // namespace skz::test
