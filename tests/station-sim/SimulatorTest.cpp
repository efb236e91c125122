/*
 * Drives a Simulator in simulated time and checks what it sends, when, and which mode it is left
 * in. The Line helper owns the clock: Send hands bytes over at the current instant, and the Run
 * methods jump from one wakeup to the next while collecting output, so waits of many seconds cost
 * no real time. Tests of station answers need the call up first, usually through Connect, and then
 * compare Exchange results with literal text, decoded registers or the output of a second Line.
 * Options have to be filled in before the Line is built, because the simulator takes them in its
 * constructor.
 */
#include "station-sim/Simulator.h"

#include "LineBytes.h"
#include "RowName.h"
#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/Message.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace skz::sim {
namespace {

using namespace std::string_literals;
using std::chrono::seconds;

const std::string OK = "\r\nOK\r\n";
// Slave 0x0A, function 3, start 1, count 5. The last pair is the LRC: 0A + 03 + 00 + 01 + 00 + 05
// = 0x13, and 0x100 - 0x13 = 0xED.
const std::string READ_LIVE_BLOCK = ":0A0300010005ED\r\n";

// The span borrows the memory of `text` and must not outlive the string it was made from.
std::span<const Byte> Bytes(std::string_view text) {
    return {reinterpret_cast<const Byte*>(text.data()), text.size()};
}

// Text longer than the buffer is cut to its size; after shorter text the buffer keeps the zeros of
// its {} initialiser.
AsciiBuffer AsciiOf(std::string_view text) {
    AsciiBuffer buffer{};
    std::copy_n(text.begin(), std::min(text.size(), buffer.size()), buffer.begin());
    return buffer;
}

// The simulator on a line whose time is simulated: it runs only as far as it is told.
class Line {
public:
    // The callback captures `this`, so a Line has to stay at the address where it was constructed.
    explicit Line(const SimOptions& options = {})
        : simulator_(options, [this](std::string_view text) { events_.emplace_back(text); }) {}

    // Does not move the clock: all bytes arrive at one instant, and answers show up only when a
    // Run method collects them.
    void Send(std::string_view text) { simulator_.Receive(Bytes(text), now_); }

    // Everything sent within the next `span`.
    std::string RunFor(Nanoseconds span) { return RunUntil(now_ + span); }

    // Everything sent until the simulator has nothing left to do.
    std::string RunUntilQuiet() { return RunUntil(TimePoint::max()); }

    // The clock ends at the last wakeup the simulator had, so the difference in Now() around this
    // call is the time the exchange took.
    std::string Exchange(std::string_view text) {
        Send(text);
        return RunUntilQuiet();
    }

    // Dials with echo off and returns once the call is up.
    void Connect() {
        // The result is dropped because it still holds the echo of ATE0 itself. With echo left on,
        // the exact comparison of the dial answer below would also see the command text.
        Exchange("ATE0\r\n\r");
        EXPECT_EQ(Exchange("ATD123\r"), "\r\nCONNECT 9600\r\n");
        EXPECT_EQ(simulator_.Mode(), ModemMode::Data);
    }

    TimePoint Now() const { return now_; }
    const Simulator& Sim() const { return simulator_; }
    const std::vector<std::string>& Events() const { return events_; }
    // When each character sent so far was due.
    const std::vector<TimePoint>& Arrivals() const { return arrivals_; }

private:
    // Takes what is already due, then jumps to each wakeup up to and including `end`. A bounded
    // run finishes with the clock at `end` even if nothing happened, so RunFor(499 ms) always
    // moves it by 499 ms. TimePoint::max() means no limit: the clock then stays at the last
    // wakeup, since moving it to the maximum would leave no time for later exchanges.
    std::string RunUntil(TimePoint end) {
        std::string sent = Take();
        while (const auto next = simulator_.NextWakeup()) {
            if (*next > end) {
                break;
            }
            // Keeps the clock from running backwards when a wakeup is already overdue.
            now_ = std::max(now_, *next);
            sent += Take();
        }
        if (end != TimePoint::max()) {
            now_ = end;
            sent += Take();
        }
        return sent;
    }

    std::string Take() {
        const auto bytes = simulator_.TakeOutput(now_);
        // One entry per byte, so a character's position in the whole output is also its index in
        // arrivals_.
        arrivals_.insert(arrivals_.end(), bytes.size(), now_);
        return std::string(bytes.begin(), bytes.end());
    }

    TimePoint now_ = TimePoint{} + seconds{1};
    std::vector<std::string> events_;
    std::vector<TimePoint> arrivals_;
    // Declared last, so that events_ is built before the simulator and destroyed after it; the
    // callback appends to events_.
    Simulator simulator_;
};

// Keeps the CR LF on each line, so sizes count the characters as sent. Text after the last CR LF
// becomes a final element: "a\r\nb" gives "a\r\n" and "b". Empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 2 - start));
        start = end + 2;
    }
    return lines;
}

// Decodes the answer to READ_LIVE_BLOCK, hence start 1 and count 5. A failed decode is reported
// here without stopping the test, so a caller may also use this for the check alone.
std::vector<std::int32_t> LiveBlock(const std::string& answer) {
    FrameBuffer work{};
    std::vector<std::int32_t> values(5);
    EXPECT_EQ(DecodeAnswer(AsciiOf(answer), work, ModBusDef::HOLDING_REG_READ, 1, 5, values), 1)
        << answer;
    return values;
}

// Compares the whole event text, not a part of it.
bool HasEvent(const Line& line, const std::string& event) {
    const auto& events = line.Events();
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST(Simulator, DialConnectsAfterTheDialDelay) {
    Line line;
    line.Exchange("ATE0\r\n\r");
    line.Send("ATD0501234567\r");
    EXPECT_EQ(line.RunFor(Milliseconds{499}), "");
    EXPECT_EQ(line.Sim().Mode(), ModemMode::Command);
    EXPECT_EQ(line.RunUntilQuiet(), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(line.Sim().Mode(), ModemMode::Data);
    EXPECT_TRUE(HasEvent(line, "mode data"));
}

TEST(Simulator, AnswersAsSoonAsTheRequestEndsAtTheDataSpeed) {
    Line line;
    line.Connect();
    const TimePoint asked = line.Now();
    const std::string answer = line.Exchange(READ_LIVE_BLOCK);
    EXPECT_EQ(LiveBlock(answer), (std::vector<std::int32_t>{0xF130, 4800, 1250, 0xFF88, 500}));
    // The elapsed time must equal the line time of the answer's characters exactly, so any
    // thinking time added before the answer would fail here.
    EXPECT_EQ(line.Now() - asked, LineTime(static_cast<std::int64_t>(answer.size()), 9600));
}

TEST(Simulator, CommandModeAnswersAtTheCommandSpeed) {
    Line line;
    line.Exchange("ATE0\r");
    const TimePoint asked = line.Now();
    EXPECT_EQ(line.Exchange("AT\r"), OK);
    // OK is 6 characters long: two letters and two CR LF pairs.
    EXPECT_EQ(line.Now() - asked, LineTime(6, 115200));
}

TEST(Simulator, UssdLineFollowsTheOkAfterItsDelay) {
    Line line;
    line.Exchange("ATE0\r\n\r");
    line.Send("AT+CUSD=1,\"101#\",15\r\n\r");
    // The OK comes within the first 999 ms, while the USSD line is still held back.
    EXPECT_EQ(line.RunFor(Milliseconds{999}), OK);
    EXPECT_EQ(line.RunUntilQuiet(), "\r\n+CUSD: 0,\"Balance 12.50 UAH, bonus 3.00 UAH\",15\r\n");
}

TEST(Simulator, HistoryStreamsEveryRecordWithTheGapThenFallsSilent) {
    SimOptions options;
    options.station.records = 6;
    Line line(options);
    line.Connect();
    // The answers from Connect are already in arrivals_, so this is the index of the stream's
    // first character.
    const std::size_t before = line.Arrivals().size();
    const std::string stream = line.Exchange("history\r\n");
    const auto frames = SplitLines(stream);
    ASSERT_EQ(frames.size(), 6u);
    // The expected records come from a second archive built here. The options set only the record
    // count, so the 1 and the 3600 have to agree with what the simulator uses by default.
    const Archive archive(1, 6, 3600);
    std::size_t at = before;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A colon, 68 bytes as hex pairs (address, function, byte count, 64 data bytes, LRC) and
        // CR LF: 1 + 136 + 2 = 139. The byte count 64 is the 40 at the end of the prefix checked
        // next.
        ASSERT_EQ(frames[i].size(), 139u) << i;
        EXPECT_EQ(frames[i].substr(0, 7), ":0A0340") << i;
        FrameBuffer work{};
        std::vector<std::int32_t> values(ARCH_RECORD_REGISTERS);
        ASSERT_EQ(DecodeAnswer(AsciiOf(frames[i]), work, ModBusDef::ANSW_ONLY, 0,
                               ARCH_RECORD_REGISTERS, values),
                  1)
            << i;
        const auto record = archive.Record(static_cast<std::int32_t>(i));
        EXPECT_TRUE(std::equal(values.begin(), values.end(), record.begin())) << i;
        // Before the first record, at - 1 is the last character of the CONNECT answer, so there is
        // no gap to check.
        if (i > 0) {
            // The first character of this record came one gap and one character after the
            // last character of the one before.
            EXPECT_EQ(line.Arrivals()[at] - line.Arrivals()[at - 1],
                      Milliseconds{20} + LineTime(1, 9600))
                << i;
        }
        at += frames[i].size();
    }
    EXPECT_TRUE(HasEvent(line, "history 6 records"));
    EXPECT_EQ(line.RunFor(seconds{30}), "");
}

TEST(Simulator, TheFirstStreamPausesOnceAfterItsRecordsThenSendsTheRest) {
    SimOptions options;
    options.station.records = 5;
    options.station.pauseAfter = 2;
    options.station.pause = seconds{3};
    Line line(options);
    line.Connect();
    line.Send("history\r\n");
    // The two seconds end inside the 3 s pause, so only the records ahead of it may have come.
    const auto firstPart = SplitLines(line.RunFor(seconds{2}));
    EXPECT_EQ(firstPart.size(), 2u) << "the stream holds back after two records";
    EXPECT_TRUE(HasEvent(line, "pause after 2 records"));
    EXPECT_EQ(SplitLines(line.RunUntilQuiet()).size(), 3u) << "the rest after the pause";
    const TimePoint again = line.Now();
    EXPECT_EQ(SplitLines(line.Exchange("history\r\n")).size(), 5u);
    // Five records are 5 * 139 = 695 characters. At ten bits each, 9600 baud needs about 0.72 s,
    // and four gaps of 20 ms bring it to about 0.80 s, which leaves no room for a 3 s pause.
    EXPECT_LT(line.Now() - again, seconds{1}) << "a later stream runs without the pause";
}

TEST(Simulator, ClearEchoesTheCommandAndEmptiesTheArchive) {
    Line line;
    line.Connect();
    // This echo belongs to the station's console command: Connect has already switched the modem's
    // echo off.
    EXPECT_EQ(line.Exchange("history --cleare\r\n"), "history --cleare\r\n");
    EXPECT_EQ(line.Exchange("history\r\n"), "");
    EXPECT_TRUE(HasEvent(line, "history 0 records"));
}

TEST(Simulator, StationNoticeReturnsTheModemToCommandMode) {
    Line line;
    line.Connect();
    EXPECT_EQ(line.Exchange(test::kNotice + test::kNotice), "");
    EXPECT_EQ(line.Sim().Mode(), ModemMode::Command);
    EXPECT_TRUE(HasEvent(line, "mode command"));
    // The request that is answered in data mode gets nothing once the modem is back in command
    // mode.
    EXPECT_EQ(line.Exchange(READ_LIVE_BLOCK), "");
    EXPECT_EQ(line.Exchange("AT\r\n\r"), OK);
    EXPECT_EQ(line.Exchange("ATH\r\n\r"), OK);
    // The stray "0" line after the command must not produce a second answer.
    EXPECT_EQ(line.Exchange("ATH\r\n0\r"), OK);
}

TEST(Simulator, OtherConsoleLinesAreIgnoredInDataMode) {
    Line line;
    line.Connect();
    // None of these is a console command: one is meant for the modem, one has a letter too many
    // and one is in capitals. The match is on the whole line and is case-sensitive.
    EXPECT_EQ(line.Exchange("AT\r\nhistoryx\r\nHISTORY\r\n"), "");
    EXPECT_EQ(line.Sim().Mode(), ModemMode::Data);
}

TEST(Simulator, SameSeedAndRequestsGiveTheSameValues) {
    SimOptions seeded;
    seeded.station.seed = 42;
    Line first(seeded);
    Line second(seeded);
    Line other;
    first.Connect();
    second.Connect();
    other.Connect();
    bool otherDiffered = false;
    for (int i = 0; i < 20; ++i) {
        const std::string answer = first.Exchange(READ_LIVE_BLOCK);
        EXPECT_EQ(second.Exchange(READ_LIVE_BLOCK), answer) << i;
        // One difference in twenty rounds is enough; after it the || stops asking the third line,
        // which no longer matters.
        otherDiffered = otherDiffered || other.Exchange(READ_LIVE_BLOCK) != answer;
    }
    EXPECT_TRUE(otherDiffered);
}

// One dial outcome. `set` is a plain function pointer, so the lambdas in the table cannot capture
// anything. An empty `answer` means that the dial is still undecided after the 100 s the test
// waits.
struct DialFault {
    const char* name;
    void (*set)(SimOptions&);
    std::string answer;
    // The answer to "AT" sent after the dial's outcome, or while it is still undecided.
    std::string answerToAt;
    ModemMode modeAfter;
};

class DialFaults : public testing::TestWithParam<DialFault> {};

TEST_P(DialFaults, AnswerAndACharacterEndsAnUndecidedDial) {
    const DialFault& c = GetParam();
    SimOptions options;
    c.set(options);
    Line line(options);
    line.Exchange("ATE0\r\n\r");
    line.Send("ATD123\r");
    EXPECT_EQ(line.RunFor(seconds{100}), c.answer);
    EXPECT_EQ(line.Sim().Mode(), ModemMode::Command);
    EXPECT_EQ(line.Exchange("AT\r"), c.answerToAt);
    EXPECT_EQ(line.Sim().Mode(), c.modeAfter);
    // After a late connect the modem is in data mode, where AT gets no answer, so only the command
    // mode cases can show that the modem still works.
    if (c.modeAfter == ModemMode::Command) {
        EXPECT_EQ(line.Exchange("AT\r"), OK);
    }
}

const std::string NO_CARRIER = "\r\nNO CARRIER\r\n";

INSTANTIATE_TEST_SUITE_P(
    Simulator, DialFaults,
    testing::ValuesIn(std::vector<DialFault>{
        {"busy", [](SimOptions& o) { o.modem.dial = DialOutcome::Busy; }, "\r\nBUSY\r\n", OK,
         ModemMode::Command},
        {"no carrier", [](SimOptions& o) { o.modem.dial = DialOutcome::NoCarrier; }, NO_CARRIER, OK,
         ModemMode::Command},
        // The "A" ends the dial; the rest of the line is no command.
        {"silent dial", [](SimOptions& o) { o.modem.dial = DialOutcome::Silent; }, "", NO_CARRIER,
         ModemMode::Command},
        {"late connect", [](SimOptions& o) { o.modem.dial = DialOutcome::LateConnect; }, "",
         "\r\nCONNECT 9600\r\n", ModemMode::Data},
    }),
    test::RowName{});

TEST(Simulator, FaultsOfOneDialledNumberLeaveTheOtherNumbersAlone) {
    SimOptions options;
    options.modem.busyNumbers = {"222"};
    options.station.muteNumbers = {"333"};
    Line line(options);
    line.Exchange("ATE0\r\n\r");
    EXPECT_EQ(line.Exchange("ATD222\r"), "\r\nBUSY\r\n");
    EXPECT_EQ(line.Sim().Mode(), ModemMode::Command);

    EXPECT_EQ(line.Exchange("ATD333\r"), "\r\nCONNECT 9600\r\n");
    EXPECT_EQ(line.Exchange(READ_LIVE_BLOCK), "") << "the station behind 333 is mute";
    // Even with a mute station the notice ends the call; without that the next ATD would go out in
    // data mode and never be dialled.
    line.Exchange(test::kNotice);

    EXPECT_EQ(line.Exchange("ATD111\r"), "\r\nCONNECT 9600\r\n");
    // The values are not needed: LiveBlock itself checks that a valid answer came.
    LiveBlock(line.Exchange(READ_LIVE_BLOCK));
}

TEST(Simulator, WithoutModemNothingEverComesBack) {
    SimOptions options;
    options.modem.noModem = true;
    Line line(options);
    line.Send("AT\r\n\rATE0\r\n\rATD123\r");
    EXPECT_EQ(line.RunFor(seconds{100}), "");
    EXPECT_EQ(line.Sim().Mode(), ModemMode::Command);
}

TEST(Simulator, MuteStationAnswersNothing) {
    SimOptions options;
    options.station.mute = true;
    Line line(options);
    // Muting affects the station alone: the modem still connects here, still reacts to the notice
    // and still answers AT at the end.
    line.Connect();
    EXPECT_EQ(line.Exchange(READ_LIVE_BLOCK), "");
    EXPECT_EQ(line.Exchange("history\r\n"), "");
    EXPECT_EQ(line.Exchange("history --cleare\r\n"), "");
    line.Exchange(test::kNotice);
    EXPECT_EQ(line.Exchange("AT\r"), OK);
}

TEST(Simulator, BadLrcSpoilsEveryStationFrame) {
    SimOptions options;
    options.station.badLrc = true;
    options.station.records = 2;
    Line line(options);
    line.Connect();
    const auto frames = SplitLines(line.Exchange(READ_LIVE_BLOCK) + line.Exchange("history\r\n"));
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames) {
        FrameBuffer decoded{};
        const auto length = ConvertString(AsciiOf(frame), decoded);
        ASSERT_GT(length, 0) << frame;
        // A correct frame sums to zero when its own LRC byte is included. The length check above
        // shows that the frame is still readable hex and only the checksum is spoilt.
        EXPECT_NE(LRC(decoded, length), 0) << frame;
    }
}

TEST(Simulator, ForcedExceptionAnswersEveryRequest) {
    SimOptions options;
    options.station.exception = 4;
    Line line(options);
    line.Connect();
    // The function gets its top bit set, 0x03 | 0x80 = 0x83, and the LRC follows from it: 0A + 83
    // + 04 = 0x91, and 0x100 - 0x91 = 0x6F. The write below gives 0x86 the same way.
    EXPECT_EQ(line.Exchange(READ_LIVE_BLOCK), ":0A83046F\r\n");
    EXPECT_EQ(line.Exchange(":0A06000503E800\r\n"), ":0A86046C\r\n");
}

TEST(Simulator, FloodAnswersWithHexDigitsOnly) {
    SimOptions options;
    options.station.flood = 300;
    Line line(options);
    line.Connect();
    const std::string flood = line.Exchange(READ_LIVE_BLOCK);
    ASSERT_EQ(flood.size(), 300u);
    // Digits only also means no colon and no CR LF, so a reader finds neither the start nor the
    // end of a frame. The cast is needed because isxdigit is undefined for negative char values.
    EXPECT_TRUE(std::all_of(flood.begin(), flood.end(),
                            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }));
}

TEST(Simulator, NoisePrecedesEveryAnswerAndLeavesTheValuesAlone) {
    SimOptions options;
    options.station.noise = true;
    Line noisy(options);
    Line clean;
    noisy.Connect();
    clean.Connect();
    // The s suffix makes all three elements std::string; with a plain literal the list would have
    // no single type. The second read is there to show that the first one's noise has not shifted
    // the values.
    for (const std::string& request : {READ_LIVE_BLOCK, READ_LIVE_BLOCK, "history --cleare\r\n"s}) {
        const std::string expected = clean.Exchange(request);
        const std::string answer = noisy.Exchange(request);
        // Must hold before the subtraction below, which is unsigned and would wrap around.
        ASSERT_GT(answer.size(), expected.size());
        const std::string noise = answer.substr(0, answer.size() - expected.size());
        EXPECT_EQ(answer.substr(noise.size()), expected);
        EXPECT_GE(noise.size(), 3u);
        EXPECT_LE(noise.size(), 5u);
        // Noise holding a colon or a line end could pass for the start or the end of a frame.
        EXPECT_EQ(noise.find_first_of(":\r\n"), std::string::npos);
    }
}

TEST(Simulator, HangupMidAnswerCutsTheFirstAnswerOnly) {
    SimOptions options;
    options.station.hangupMidAnswer = true;
    Line line(options);
    Line clean;
    line.Connect();
    clean.Connect();
    const std::string whole = clean.Exchange(READ_LIVE_BLOCK);
    // The answer has 31 characters (colon, 14 bytes as hex, CR LF), so 31 / 2 = 15 of them arrive
    // before the call drops.
    EXPECT_EQ(line.Exchange(READ_LIVE_BLOCK),
              whole.substr(0, whole.size() / 2) + "\r\nNO CARRIER\r\n");
    EXPECT_EQ(line.Sim().Mode(), ModemMode::Command);
    EXPECT_EQ(line.Exchange("ATD123\r"), "\r\nCONNECT 9600\r\n");
    // The cut answer counts as served: the second answer here equals the second answer of the
    // undisturbed line.
    EXPECT_EQ(line.Exchange(READ_LIVE_BLOCK), clean.Exchange(READ_LIVE_BLOCK));
}

TEST(Simulator, VanishesOnTheNthRequestWithoutAnsweringIt) {
    SimOptions options;
    options.vanishAfter = 2;
    Line line(options);
    line.Connect();
    EXPECT_FALSE(line.Exchange(READ_LIVE_BLOCK).empty());
    EXPECT_FALSE(line.Sim().Vanished());
    // Console lines are not Modbus requests.
    line.Exchange("history --cleare\r\n");
    EXPECT_FALSE(line.Sim().Vanished());
    // The second Modbus request reaches the limit of 2 and is itself left unanswered.
    EXPECT_EQ(line.Exchange(READ_LIVE_BLOCK), "");
    EXPECT_TRUE(line.Sim().Vanished());
    EXPECT_TRUE(HasEvent(line, "vanish"));
}

} // namespace
} // namespace skz::sim
