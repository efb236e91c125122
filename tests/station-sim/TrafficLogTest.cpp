/*
 * Pins the exact text of the log: each call adds one line with the time since the start given to
 * the constructor, a tag, and then the bytes in hex or the event's words.
 */
#include "station-sim/TrafficLog.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace skz::sim {
namespace {

TEST(TrafficLog, OneLinePerChunkWithMicrosecondStamps) {
    // The start is not zero, so the first stamp is 0.000000 only if the start is subtracted.
    const TimePoint start = TimePoint{} + std::chrono::seconds{50};
    std::ostringstream out;
    TrafficLog log(out, start);
    const std::string at = "AT\r\n\r";
    log.Received({reinterpret_cast<const Byte*>(at.data()), at.size()}, start);
    const Byte answer[] = {0x0D, 0x0A, 0x4F, 0x4B, 0xFF};
    log.Sent(answer, start + std::chrono::microseconds{1'234'567});
    log.Event("mode data", start + std::chrono::seconds{75});
    EXPECT_EQ(out.str(), "0.000000 rx 41 54 0D 0A 0D\n"
                         "1.234567 tx 0D 0A 4F 4B FF\n"
                         "75.000000 ev mode data\n");
}

} // namespace
} // namespace skz::sim
