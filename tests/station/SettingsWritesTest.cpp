// The settings writes on the in-memory line: the clock's registers packed from one reading
// of the PC's clock and never read back, and a group of writes that all go out in each
// attempt, with the first failure kept.

#include "station/settings/SettingsWrites.h"

#include "support/LineAnswerer.h"
#include "support/MemoryLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::test {
namespace {

const QDateTime SEVENTH_OF_MARCH_14_05{QDate(2025, 3, 7), QTime(14, 5, 59)};
const std::string TIME_1405 = ":0A06003E140599\r\n";
const std::string DATE_0703 = ":0A06003F0703A7\r\n";
const std::string WRITE_EXCEPTION_2 = ":0A86026E\r\n";

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) {
        all += line;
    }
    return all;
}

struct ClockCase {
    const char* name;
    ClockPart part;
    std::vector<std::string> frames; // each write's request; the station echoes it
};

class ClockWrites : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockWrites, SendEachRegisterOfThePartOnceAndReadNothingBack) {
    MemoryPort port;
    port.Open();
    LineAnswerer station(port.line(), GetParam().frames);
    const ClockWrite clock = WriteClock(port.session(), SEVENTH_OF_MARCH_14_05, GetParam().part);
    EXPECT_EQ(clock.outcome.result, 1);
    EXPECT_EQ(station.Lines(), GetParam().frames);
    EXPECT_EQ(port.line().Written(), Joined(GetParam().frames)) << "no read of 62 or 63";
    ASSERT_EQ(clock.written.size(), GetParam().frames.size());
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ClockWrites,
    testing::Values(ClockCase{"Time", ClockPart::Time, {TIME_1405}},
                    ClockCase{"Date", ClockPart::Date, {DATE_0703}},
                    ClockCase{"TimeAndDate", ClockPart::TimeAndDate, {TIME_1405, DATE_0703}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsWrites, EveryWriteGoesOutAndTheFirstFailureIsKept) {
    MemoryPort port;
    port.Open();
    const std::vector<std::string> phone = {":0A06002B38018C\r\n", ":0A06002C23455C\r\n",
                                            ":0A06002D6789D3\r\n"};
    // The first write is refused, the second echoed, the third meets silence.
    LineAnswerer station(port.line(), {WRITE_EXCEPTION_2, phone[1], ""});
    const WritesOutcome outcome =
        WriteSettings(port.session(), PhoneWrites(43, {0x3801, 0x2345, 0x6789}));
    EXPECT_EQ(station.Lines(), phone) << "all three registers in the attempt";
    EXPECT_EQ(outcome.result, -1) << "a write without an answer makes the attempt unanswered";
    EXPECT_EQ(outcome.firstFailure.result, ReadResult::Rejected);
    EXPECT_EQ(outcome.firstFailure.failedRegister, 43);
    EXPECT_TRUE(outcome.firstFailure.write);
    EXPECT_EQ(outcome.firstFailure.answer.fault, AnswerFault::Exception);
}

TEST(SettingsWrites, ARejectedWriteAmongAnsweredOnesFailsTheAttempt) {
    MemoryPort port;
    port.Open();
    LineAnswerer station(port.line(), {TIME_1405, WRITE_EXCEPTION_2});
    const ClockWrite clock =
        WriteClock(port.session(), SEVENTH_OF_MARCH_14_05, ClockPart::TimeAndDate);
    EXPECT_EQ(clock.outcome.result, 0);
    EXPECT_EQ(clock.outcome.firstFailure.failedRegister, 63);
}

} // namespace
} // namespace skz::test
