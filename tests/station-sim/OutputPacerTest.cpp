/*
 * Checks the pacer that releases queued bytes at the speed of a serial line. Queue gives each byte
 * a deadline, NextDue tells when to wake up, and TakeDue removes what has fallen due by the given
 * time. Time is passed in by the caller, so the tests run on fixed points without waiting.
 */
#include "station-sim/OutputPacer.h"

#include <gtest/gtest.h>
#include <string>

namespace skz::sim {
namespace {

using std::chrono::seconds;

// The span does not own the bytes. Tests pass temporary strings and take the output later, so
// Queue has to copy them before it returns.
std::span<const Byte> Bytes(const std::string& text) {
    return {reinterpret_cast<const Byte*>(text.data()), text.size()};
}

const TimePoint T0 = TimePoint{} + seconds{100};

TEST(LineTime, IsTenBitsACharacterRoundedUpToNanoseconds) {
    // Ten bits at 9600 baud last 1041666.67 ns, rounded up to 1041667. A speed of 0 means unpaced
    // and takes no time.
    EXPECT_EQ(LineTime(1, 9600), Nanoseconds{1'041'667});
    EXPECT_EQ(LineTime(9600, 9600), seconds{10});
    EXPECT_EQ(LineTime(3, 115200), Nanoseconds{260'417});
    EXPECT_EQ(LineTime(1000, 0), Nanoseconds{0});
    // Hours of output at the fastest speed do not overflow.
    EXPECT_EQ(LineTime(4'000'000'000'000, 4'000'000), seconds{10'000'000});
}

TEST(OutputPacer, EachCharacterIsDueOneCharacterTimeAfterTheOneBefore) {
    OutputPacer pacer;
    pacer.Queue(Bytes("ABC"), 9600, T0);
    EXPECT_EQ(pacer.NextDue(), T0 + LineTime(1, 9600));
    EXPECT_TRUE(pacer.TakeDue(T0 + LineTime(1, 9600) - Nanoseconds{1}).empty());
    // A wake-up at two character times takes both A and B, and C keeps its own deadline.
    EXPECT_EQ(pacer.TakeDue(T0 + LineTime(2, 9600)), (std::vector<Byte>{'A', 'B'}));
    EXPECT_EQ(pacer.NextDue(), T0 + LineTime(3, 9600));
    EXPECT_EQ(pacer.DrainedAt(T0), T0 + LineTime(3, 9600));
    EXPECT_EQ(pacer.TakeDue(T0 + seconds{1}), (std::vector<Byte>{'C'}));
    EXPECT_FALSE(pacer.NextDue().has_value());
}

TEST(OutputPacer, LateWakeUpsDoNotStretchTheSchedule) {
    OutputPacer pacer;
    const std::string answer(200, 'x');
    pacer.Queue(Bytes(answer), 9600, T0);
    std::size_t taken = 0;
    TimePoint lastWake = T0;
    // Each wake-up comes a character and a half after the character it waited for.
    while (const auto due = pacer.NextDue()) {
        // Three characters at 19200 baud last as long as one and a half at 9600. If lateness added
        // up, 200 characters would overshoot the limit checked below.
        lastWake = *due + LineTime(3, 19200);
        taken += pacer.TakeDue(lastWake).size();
    }
    EXPECT_EQ(taken, answer.size());
    // The last character was due exactly 200 character times after the start.
    EXPECT_LE(lastWake - T0, LineTime(200, 9600) + LineTime(3, 19200));
}

TEST(OutputPacer, MoreOutputWhileBusyFollowsTheLastDeadline) {
    OutputPacer pacer;
    pacer.Queue(Bytes("ABCD"), 9600, T0);
    pacer.TakeDue(T0 + LineTime(1, 9600));
    // B, C and D are still waiting, so E becomes the fifth character of the run and is due at five
    // character times.
    pacer.Queue(Bytes("E"), 9600, T0 + LineTime(1, 9600));
    EXPECT_EQ(pacer.DrainedAt(T0), T0 + LineTime(5, 9600));
}

TEST(OutputPacer, ScheduleRestartsFromNowAfterIdle) {
    OutputPacer pacer;
    pacer.Queue(Bytes("A"), 9600, T0);
    pacer.TakeDue(T0 + seconds{1});
    const TimePoint later = T0 + seconds{5};
    pacer.Queue(Bytes("B"), 9600, later);
    // The old deadline lies in the past; counting from it would make B due at once.
    EXPECT_EQ(pacer.NextDue(), later + LineTime(1, 9600));
}

TEST(OutputPacer, NewSpeedContinuesBehindTheQueuedCharacters) {
    OutputPacer pacer;
    pacer.Queue(Bytes("AB"), 115200, T0);
    pacer.Queue(Bytes("CD"), 9600, T0);
    const TimePoint fastDone = T0 + LineTime(2, 115200);
    EXPECT_EQ(pacer.DrainedAt(T0), fastDone + LineTime(2, 9600));
    EXPECT_EQ(pacer.TakeDue(fastDone + LineTime(1, 9600)), (std::vector<Byte>{'A', 'B', 'C'}));
}

TEST(OutputPacer, UnpacedOutputIsDueAtOnceButKeepsItsPlace) {
    OutputPacer pacer;
    pacer.Queue(Bytes("AB"), 0, T0);
    EXPECT_EQ(pacer.TakeDue(T0), (std::vector<Byte>{'A', 'B'}));
    pacer.Queue(Bytes("C"), 9600, T0);
    pacer.Queue(Bytes("D"), 0, T0);
    // D has no line time of its own but may not overtake C, so nothing is due yet and both come
    // out together one character time later.
    EXPECT_TRUE(pacer.TakeDue(T0).empty());
    EXPECT_EQ(pacer.TakeDue(T0 + LineTime(1, 9600)), (std::vector<Byte>{'C', 'D'}));
}

} // namespace
} // namespace skz::sim
