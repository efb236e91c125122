/*
 * Checks how the station answers single Modbus ASCII lines, without a modem, a clock or a port.
 * Request lines come from the master's own builders or from golden frames; Serve passes them
 * through ServeRequest to a RegisterModel and turns the answer back into a line. That line is
 * decoded with the master's code or compared with an expected frame, so both ends of the protocol
 * are checked against each other. The model is stateful: each request served moves its measured
 * values one step, so tests that compare two models must give both the same number of requests.
 */
#include "station-sim/StationSlave.h"

#include "GoldenFrames.h"
#include "RowName.h"
#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/MasterReq.h"
#include "proto/modbus/Message.h"
#include "station-sim/AnswerFrame.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz::sim {
namespace {

using test::GoldenFrame;

constexpr Byte STATION = ModBusDef::STATION_ADDRESS;

// The line the master sends for a request built by the product's own builders.
std::string RequestLine(const FrameBuffer& request, std::int32_t length) {
    return AsciiFrame(request, length, false);
}

std::string ReadRequest(std::int32_t start, std::int32_t count) {
    FrameBuffer request{};
    // `request` is passed by reference, so RequestLine sees the bytes that CreateReq has written
    // while its own arguments were being evaluated.
    return RequestLine(request,
                       CreateReq(request, ModBusDef::HOLDING_REG_READ, STATION, start, count));
}

std::string WriteRequest(std::int32_t reg, std::int32_t value) {
    FrameBuffer request{};
    return RequestLine(request, WriteHoldingRegReq(request, STATION, reg, value));
}

// The station's answer as it goes on the line; empty when it stays silent.
std::string Serve(RegisterModel& registers, const std::string& line,
                  std::optional<Byte> forcedException = std::nullopt) {
    // No answer becomes an empty string, which cannot be confused with a frame, as those start
    // with a colon.
    const auto answer = ServeRequest(line, registers, forcedException);
    return answer ? AsciiFrame(answer->bytes, answer->length, false) : std::string();
}

std::string ExceptionLine(Byte function, Byte code) {
    // An exception repeats the function with its top bit set, so 0x03 becomes 0x83. The cast is
    // needed because the | gives an int, which the braces would refuse to narrow.
    FrameBuffer frame{STATION, static_cast<Byte>(function | 0x80), code};
    return AsciiFrame(frame, 3, false);
}

TEST(StationSlave, AnswersTheLiveBlockWithRealisticValues) {
    RegisterModel registers(1);
    const std::string answer =
        Serve(registers, GoldenFrame("read holding registers dev 10 addr 1 count 5"));
    FrameBuffer work{};
    std::vector<std::int32_t> values(5);
    ASSERT_EQ(DecodeAnswer(test::AsciiOf(answer), work, ModBusDef::HOLDING_REG_READ, 1, 5, values),
              1)
        << answer;
    EXPECT_EQ(values, (std::vector<std::int32_t>{0xF130, 4800, 1250, 0xFF88, 500}));
}

TEST(StationSlave, WriteIsStoredAndEchoedLikeTheGoldenFrames) {
    for (const char* golden : {"write single register dev 10 addr 5 value 1000",
                               "write single register dev 10 addr 41 value 3600"}) {
        // Each golden write gets a fresh model. The expected answer is the request itself, because
        // a successful single write is echoed unchanged.
        RegisterModel registers(1);
        EXPECT_EQ(Serve(registers, GoldenFrame(golden)), GoldenFrame(golden)) << golden;
    }
    RegisterModel registers(1);
    Serve(registers, WriteRequest(ModBusDef::MODUL_1_TASK, 1000));
    EXPECT_EQ(registers.Read(ModBusDef::MODUL_1_TASK), 1000);
}

TEST(StationSlave, WrittenEnergyCounterReadsBackAsTheGoldenAnswer) {
    RegisterModel registers(1);
    Serve(registers, WriteRequest(ModBusDef::PWR_COUNT_L, 0x1234));
    Serve(registers, WriteRequest(ModBusDef::PWR_COUNT_H, 0xFFFE));
    // Twenty reads move the measured values twenty steps; the written counter must not drift along
    // with them.
    for (int i = 0; i < 20; ++i) {
        Serve(registers, ReadRequest(ModBusDef::MODUL_1_STATUS, 5));
    }
    EXPECT_EQ(Serve(registers, ReadRequest(ModBusDef::PWR_COUNT_L, 2)),
              GoldenFrame("read holding registers dev 10, 2 regs 0x1234,0xFFFE"));
}

// One read request. The tables below cover the edges of the three ranges 1 to 5, 31 to 35 and 41
// to 64.
struct BlockCase {
    const char* name;
    std::int32_t start;
    std::int32_t count;
    // 0 for a normal answer.
    Byte exception;
};

class BlockReads : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockReads, AnsweredInsideTheRangesAndRefusedOutside) {
    const BlockCase& c = GetParam();
    RegisterModel registers(1);
    const std::string answer = Serve(registers, ReadRequest(c.start, c.count));
    if (c.exception != 0) {
        // Exceptions are compared as whole lines, so a wrong code, address or LRC would all show.
        EXPECT_EQ(answer, ExceptionLine(ModBusDef::HOLDING_REG_READ, c.exception));
        return;
    }
    FrameBuffer work{};
    std::vector<std::int32_t> values(static_cast<std::size_t>(c.count));
    EXPECT_EQ(DecodeAnswer(test::AsciiOf(answer), work, ModBusDef::HOLDING_REG_READ, c.start,
                           c.count, values),
              1)
        << answer;
}

// A read must lie inside one range completely: 35 to 40 is refused although register 35 exists.
// The count is judged before the address: 126 registers from 41 also run past 64, yet the answer
// is 3 and not 2.
INSTANTIATE_TEST_SUITE_P(StationSlave, BlockReads,
                         testing::ValuesIn(std::vector<BlockCase>{
                             {"1 to 5 the live block", 1, 5, 0},
                             {"5 alone", 5, 1, 0},
                             {"31 to 35 the settings", 31, 5, 0},
                             {"33 to 34 the energy counter", 33, 2, 0},
                             {"41 to 64 the whole upper block", 41, 24, 0},
                             {"43 to 45 the first alarm phone", 43, 3, 0},
                             {"59 to 64 the end of the upper block", 59, 6, 0},
                             {"64 alone", 64, 1, 0},
                             {"0 is refused", 0, 1, 2},
                             {"5 to 6 runs past the live block", 5, 2, 2},
                             {"6 is refused", 6, 1, 2},
                             {"30 to 31 starts below the settings", 30, 2, 2},
                             {"35 to 40 runs into the gap", 35, 6, 2},
                             {"40 is refused", 40, 1, 2},
                             {"64 to 65 runs past the upper block", 64, 2, 2},
                             {"100 is refused", 100, 1, 2},
                             {"no registers is a bad count", 41, 0, 3},
                             {"126 registers is a bad count", 41, 126, 3},
                             {"65535 registers is a bad count", 1, 0xFFFF, 3},
                         }),
                         test::RowName{});

TEST(StationSlave, RefusesWhatItDoesNotHave) {
    RegisterModel registers(1);
    // Register 6 is not there: the golden exception frame.
    EXPECT_EQ(
        Serve(registers, ReadRequest(6, 1)),
        GoldenFrame("exception to read holding registers dev 10, code 2 (illegal data address)"));
    // An unsupported function gives code 1, whatever the address; register 33 in the multiple
    // write below does exist.
    EXPECT_EQ(Serve(registers, GoldenFrame("read coils dev 10 addr 0 count 10")),
              ExceptionLine(ModBusDef::OUT_BIT_READ, 1));
    EXPECT_EQ(
        Serve(registers, GoldenFrame("write multiple registers dev 10 addr 33 values 0x1234,7")),
        ExceptionLine(ModBusDef::HOLDING_REG_WRITE_MP, 1));
    // The status word is read-only.
    EXPECT_EQ(Serve(registers, WriteRequest(ModBusDef::MODUL_1_STATUS, 0)),
              ExceptionLine(ModBusDef::HOLDING_REG_WRITE, 2));
    // The refused write must not have reached the register.
    EXPECT_EQ(registers.Read(ModBusDef::MODUL_1_STATUS), 0xF130);
    // A read with a byte too many.
    FrameBuffer request{};
    const auto length = CreateReq(request, ModBusDef::HOLDING_REG_READ, STATION, 1, 5);
    // The LRC is made over the longer frame and is therefore correct. Only the length is wrong,
    // which is answered with code 3, whereas a damaged LRC gets no answer at all.
    EXPECT_EQ(Serve(registers, RequestLine(request, length + 1)),
              ExceptionLine(ModBusDef::HOLDING_REG_READ, 3));
}

// The lines are made in the case itself, so a missing golden frame fails that case alone.
struct SilentCase {
    const char* name;
    std::string (*line)();
};

class SilentLines : public testing::TestWithParam<SilentCase> {};

TEST_P(SilentLines, GetNoAnswerAndLeaveTheValuesAlone) {
    const std::string line = GetParam().line();
    RegisterModel registers(1);
    RegisterModel fresh(1);
    // Silence is different from a refusal: an exception would also be an answer and have a value
    // here.
    EXPECT_FALSE(ServeRequest(line, registers, std::nullopt).has_value()) << line;
    // Nothing was served, so the values have not moved either.
    EXPECT_EQ(Serve(registers, ReadRequest(1, 5)), Serve(fresh, ReadRequest(1, 5))) << line;
}

INSTANTIATE_TEST_SUITE_P(
    StationSlave, SilentLines,
    testing::ValuesIn(std::vector<SilentCase>{
        {"another slave's input registers",
         [] { return GoldenFrame("read input registers dev 1 addr 0x100 count 2"); }},
        {"another slave's discrete inputs",
         [] { return GoldenFrame("read discrete inputs dev 17 addr 0xC4 count 22"); }},
        {"a damaged LRC",
         [] {
             std::string frame = GoldenFrame("read holding registers dev 10 addr 1 count 5");
             // The last three characters are the second LRC digit, CR and LF, so this turns ED
             // into EE. The bytes then sum to 0x13 + 0xEE = 0x101, which leaves 1 instead of 0.
             frame[frame.size() - 3] = 'E';
             return frame;
         }},
        {"a frame too short", [] { return std::string(":0A0\r\n"); }},
        {"a colon alone", [] { return std::string(":\r\n"); }},
        {"no frame", [] { return std::string("no frame here\r\n"); }},
        {"no line end", [] { return std::string(":0A0300010005ED"); }},
    }),
    test::RowName{});

TEST(StationSlave, SkipsCharactersAheadOfTheColon) {
    RegisterModel registers(1);
    RegisterModel fresh(1);
    // Both models have served one request, so equal lines mean that the stray characters changed
    // nothing.
    EXPECT_EQ(Serve(registers, "xyz" + ReadRequest(1, 5)), Serve(fresh, ReadRequest(1, 5)));
}

TEST(StationSlave, ForcedExceptionAnswersEveryRequest) {
    RegisterModel registers(1);
    EXPECT_EQ(Serve(registers, ReadRequest(1, 5), 4),
              ExceptionLine(ModBusDef::HOLDING_REG_READ, 4));
    EXPECT_EQ(Serve(registers, WriteRequest(5, 100), 4),
              ExceptionLine(ModBusDef::HOLDING_REG_WRITE, 4));
    // The forced exception comes instead of the write, so the 100 was not stored.
    EXPECT_EQ(registers.Read(5), 500);
}

TEST(StationSlave, EveryRequestServedMovesTheMeasuredValuesOneStep) {
    RegisterModel served(7);
    RegisterModel stepped(7);
    for (int i = 0; i < 10; ++i) {
        // Every second request asks for register 6 and is refused. Refused requests count as
        // served too, so ten requests match ten steps.
        Serve(served, i % 2 == 0 ? ReadRequest(1, 5) : ReadRequest(6, 1));
        stepped.Step();
    }
    // Runs over the gaps between the ranges as well; what Read gives there must also be the same
    // for both models.
    for (std::int32_t reg = 1; reg <= 64; ++reg) {
        EXPECT_EQ(served.Read(reg), stepped.Read(reg)) << "register " << reg;
    }
}

TEST(AnswerFrame, CorruptLrcIsRejectedByTheMaster) {
    // Register value 0x01F4 is 500. The bytes sum to 0x104, whose low byte 04 gives the LRC 0x100
    // - 0x04 = 0xFC.
    FrameBuffer frame{STATION, 3, 2, 0x01, 0xF4};
    const std::string good = AsciiFrame(frame, 5, false);
    const std::string bad = AsciiFrame(frame, 5, true);
    EXPECT_EQ(good, ":0A030201F4FC\r\n");
    ASSERT_EQ(bad.size(), good.size());
    FrameBuffer decoded{};
    const auto length = ConvertString(test::AsciiOf(bad), decoded);
    // Five bytes and the LRC: the spoilt frame still decodes to full length, so only the checksum
    // can give it away.
    ASSERT_EQ(length, 6);
    EXPECT_NE(LRC(decoded, length), 0);
}

} // namespace
} // namespace skz::sim
