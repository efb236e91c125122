/*
 * Checks how a Modbus ASCII answer is turned into register or coil values, and when it is refused.
 * The first tests send whole text frames through DecodeAnswer, which fills a work buffer and then
 * the caller's values. The later ones build decoded bytes with Answer and call the parsers
 * directly, so framing and checksum play no part in the outcome. Accepted answers return 1 and
 * refused ones 0. Value slots generally start at -1, which no unsigned 16-bit register or coil bit
 * can produce, so a slot that was written by mistake or left unfilled stands out.
 */
#include "proto/modbus/MasterAnsw.h"

#include "GoldenFrames.h"
#include "RowName.h"
#include "proto/modbus/Message.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace skz {
namespace {

using namespace ModBusDef;
using test::AsciiOf;
using test::GoldenFrame;

// One answer from the golden frames with the request it belongs to. The count is the one passed to
// the decoder and also sizes the value slots, so it has to agree with the frame named.
struct GoldenAnswer {
    const char* name; // the golden frame's
    Byte functionCode;
    std::int32_t registerAddress;
    std::int32_t count;
    std::vector<std::int32_t> values; // expected; empty for write echoes
};

// The name is the key handed to GoldenFrame, so it must match that frame's name exactly; the
// function code, address and count are what the matching request would have asked for.
const std::vector<GoldenAnswer>& GoldenAnswers() {
    static const std::vector<GoldenAnswer> answers = {
        {"read holding registers dev 10, 5 regs 0xF130,4800,150,120,500",
         HOLDING_REG_READ,
         1,
         5,
         {0xF130, 4800, 150, 120, 500}},
        {"read holding registers dev 10, 2 regs 0x1234,0xFFFE",
         HOLDING_REG_READ,
         0,
         2,
         {0x1234, 0xFFFE}},
        {"read input registers dev 1, 1 reg 0", INPUT_REG_READ, 0, 1, {0}},
        {"read coils dev 10, 10 coils 1,0,1,1,0,0,1,1,1,0",
         OUT_BIT_READ,
         0,
         10,
         {1, 0, 1, 1, 0, 0, 1, 1, 1, 0}},
        {"write single register echo dev 10 addr 0x129 value 600", HOLDING_REG_WRITE, 0x129, 1, {}},
        {"write multiple registers echo dev 10 addr 33 count 2", HOLDING_REG_WRITE_MP, 33, 2, {}},
        {"write single coil echo dev 10 addr 0xAC on", OUT_BIT_WRITE, 0xAC, 1, {}},
    };
    return answers;
}

class GoldenAnswerDecode : public testing::TestWithParam<GoldenAnswer> {};

// The same result is expected from a clean frame, from one behind modem text or control
// characters, and from two frames in a row, where the first is decoded and the second ignored.
// Each text gets fresh slots and a fresh work buffer, so one decode cannot lend its result to the
// next.
TEST_P(GoldenAnswerDecode, AcceptedWholeBehindJunkAndFirstOfTwo) {
    const auto& answer = GetParam();
    const std::string frame = GoldenFrame(answer.name);
    for (const std::string& text :
         {frame, "NO CARRIER" + frame, "\x7f\x01 junk" + frame, frame + frame}) {
        std::vector<std::int32_t> values(answer.count, -1);
        FrameBuffer work{};
        EXPECT_EQ(DecodeAnswer(AsciiOf(text), work, answer.functionCode, answer.registerAddress,
                               answer.count, values),
                  1)
            << text;
        // Write echoes bring back no values, so for them the return value is the whole check.
        if (!answer.values.empty()) {
            EXPECT_EQ(values, answer.values);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, GoldenAnswerDecode, testing::ValuesIn(GoldenAnswers()),
                         test::RowName{});

struct DamagedAnswer {
    const char* name;
    std::string text;
};

std::string FiveRegisters() {
    return GoldenFrame("read holding registers dev 10, 5 regs 0xF130,4800,150,120,500");
}

// Each text spoils the five-register answer in one way, or is a text that never was such an
// answer. The exception frame is well formed, but its function code has the top bit set and so
// differs from the one requested.
std::vector<DamagedAnswer> DamagedAnswers() {
    const std::string five = FiveRegisters();
    std::string badLrc = five;
    // The frame ends in CR LF, so the third character from the end is the low digit of the LRC. It
    // turns F3 into F4.
    badLrc[badLrc.size() - 3] = '4';
    std::string flipped = five;
    // Index 8 is the low digit of the first register's high byte, after the colon and three bytes
    // of two digits each. 0xF130 becomes 0xFB30 while the LRC still belongs to the old data.
    flipped[8] = 'B';
    return {
        {"bad LRC", badLrc},
        {"flipped data character", flipped},
        {"modem message", "NO CARRIER\r\n"},
        {"cut short", five.substr(0, 20)},
        {"exception",
         GoldenFrame("exception to read holding registers dev 10, code 2 (illegal data address)")},
    };
}

class DamagedAnswerDecode : public testing::TestWithParam<DamagedAnswer> {};

// A caller may keep earlier values in the same array, so a refused answer must not change even the
// first slot.
TEST_P(DamagedAnswerDecode, RejectedAndTheValuesLeftAlone) {
    std::vector<std::int32_t> values(5, -1);
    FrameBuffer work{};
    EXPECT_EQ(DecodeAnswer(AsciiOf(GetParam().text), work, HOLDING_REG_READ, 1, 5, values), 0);
    EXPECT_EQ(values, std::vector<std::int32_t>(5, -1));
}

INSTANTIATE_TEST_SUITE_P(Answers, DamagedAnswerDecode, testing::ValuesIn(DamagedAnswers()),
                         test::RowName{});

TEST(DecodeAnswer, RejectsMismatchingAnswers) {
    const std::string five = FiveRegisters();
    std::vector<std::int32_t> values(4, -1);
    FrameBuffer work{};
    // Five registers come with a byte count of 10, while four would need 8.
    EXPECT_EQ(DecodeAnswer(AsciiOf(five), work, HOLDING_REG_READ, 1, 4, values), 0)
        << "byte count for another count";
    EXPECT_EQ(DecodeAnswer(AsciiOf(five), work, INPUT_REG_READ, 1, 5, values), 0)
        << "other function code";
}

// Decodes a frame whose LRC is made right, so that only the parser decides.
struct Decoded {
    // Bytes past the length stay zero unless a test overwrites them.
    FrameBuffer buffer{};
    std::int32_t length = 0;
};

// Puts the LRC right behind the bytes and counts it in the length, as the parsers expect it. The
// bytes given must leave room for that one more byte in the buffer.
Decoded Answer(std::vector<Byte> bytes) {
    Decoded answer;
    std::copy(bytes.begin(), bytes.end(), answer.buffer.begin());
    answer.buffer[bytes.size()] = LRC(answer.buffer, static_cast<std::int32_t>(bytes.size()));
    answer.length = static_cast<std::int32_t>(bytes.size()) + 1;
    return answer;
}

// 0xFF 0xFE must come out as 65534 and not as -2. The third slot is beyond the count of 2 and
// keeps its -1.
TEST(ReadRegAns, StoresUnsignedValuesAndLeavesTheRestAlone) {
    const auto answer = Answer({0x0A, 0x03, 0x04, 0x12, 0x34, 0xFF, 0xFE});
    std::vector<std::int32_t> values = {-1, -1, -1};
    EXPECT_EQ(ReadRegAns(answer.buffer, answer.length, HOLDING_REG_READ, 2, values), 1);
    EXPECT_EQ(values, (std::vector<std::int32_t>{0x1234, 65534, -1}));
}

struct AnyCode {
    const char* name;
    Byte code;
};

class AnswerOnlyRead : public testing::TestWithParam<AnyCode> {};

// With ANSW_ONLY in place of a function code the parser does not compare the code in the answer,
// so even 0x83 passes as long as the byte count fits. The data bytes 0x01 0x02 give 0x0102, high
// byte first.
TEST_P(AnswerOnlyRead, AcceptsAnyFunctionCode) {
    const auto answer = Answer({0x0A, GetParam().code, 0x02, 0x01, 0x02});
    std::vector<std::int32_t> values(1, -1);
    EXPECT_EQ(ReadRegAns(answer.buffer, answer.length, ANSW_ONLY, 1, values), 1);
    EXPECT_EQ(values[0], 0x0102);
}

INSTANTIATE_TEST_SUITE_P(Codes, AnswerOnlyRead,
                         testing::Values(AnyCode{"holding registers", 3},
                                         AnyCode{"input registers", 4},
                                         AnyCode{"function 0x41", 0x41},
                                         AnyCode{"exception code", 0x83}),
                         test::RowName{});

// The exception's code 2 sits where a byte count would, and 2 happens to be right for one
// register. The length has to refuse it: such an answer takes 3 + 2 + 1 = 6 bytes and this one has
// 4.
TEST(ReadRegAns, AnswerOnlyModeNeedsTheByteCount) {
    // An exception answer has no room for a register behind its byte count.
    const auto exception = Answer({0x0A, 0x83, 0x02});
    std::vector<std::int32_t> values(1, -1);
    EXPECT_EQ(ReadRegAns(exception.buffer, exception.length, ANSW_ONLY, 1, values), 0);
    EXPECT_EQ(values[0], -1);
}

// A short frame decoded over the bytes of a longer earlier one must not hand out the
// stale bytes behind it as register values.
TEST(Parsers, RejectByteCountsThatRunPastTheDecodedBytes) {
    // Overlaying the 6 bytes of the short answer leaves the long one's data from index 6 on. The
    // byte count still says 10, so a parser that trusted it would read those leftovers.
    auto stale = Answer({0x0A, 0x03, 0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const auto shortAnswer = Answer({0x0A, 0x03, 0x0A, 1, 2});
    std::copy_n(shortAnswer.buffer.begin(), shortAnswer.length, stale.buffer.begin());
    std::vector<std::int32_t> values(5, -1);
    EXPECT_EQ(ReadRegAns(stale.buffer, shortAnswer.length, HOLDING_REG_READ, 5, values), 0);
    EXPECT_EQ(ReadRegAns(stale.buffer, shortAnswer.length, ANSW_ONLY, 5, values), 0);
    EXPECT_EQ(values, std::vector<std::int32_t>(5, -1));

    // The byte count of 2 is right for ten coils, but only one data byte came; the next byte is
    // the LRC and must not be taken for coils 8 and 9.
    const auto coils = Answer({0x0A, 0x01, 0x02, 0xFF});
    EXPECT_EQ(ReadBitAns(coils.buffer, coils.length, OUT_BIT_READ, 10, values), 0);

    // The echo stops after the high byte of the address, so the LRC stands where the low byte
    // belongs.
    const auto echo = Answer({0x0A, 0x06, 0x01});
    EXPECT_EQ(WriteAns(echo.buffer, echo.length, HOLDING_REG_WRITE, 0x0100), 0);
}

// These answers are sound in themselves and the array is what is too small. The count has to be
// compared with the number of slots before the first value is stored, and INT32_MAX must not be
// doubled or rounded up on the way, since both overflow.
TEST(Parsers, NeverWriteBeyondTheValuesGiven) {
    const auto answer = Answer({0x0A, 0x03, 0x04, 0x12, 0x34, 0xFF, 0xFE});
    std::vector<std::int32_t> one(1, -1);
    EXPECT_EQ(ReadRegAns(answer.buffer, answer.length, HOLDING_REG_READ, 2, one), 0);
    EXPECT_EQ(ReadRegAns(answer.buffer, answer.length, HOLDING_REG_READ, -2, one), 0);
    const auto coils = Answer({0x0A, 0x01, 0x02, 0xCD, 0x01});
    EXPECT_EQ(ReadBitAns(coils.buffer, coils.length, OUT_BIT_READ, 10, one), 0);
    EXPECT_EQ(ReadBitAns(coils.buffer, coils.length, OUT_BIT_READ, INT32_MAX, one), 0);
    EXPECT_EQ(ReadRegAns(answer.buffer, answer.length, HOLDING_REG_READ, INT32_MAX, one), 0);
}

// Counts the caller passes are checked before anything is computed from them.
struct UnmatchableCount {
    const char* name;
    std::int32_t count;
};

// Chosen for what careless arithmetic would make of them against a byte count of 0. Twice
// INT32_MIN wraps to 0 in 32 bits, and -(1 << 30) is the last negative count that can be doubled
// without overflow. For coils, (-1 + 7) / 8 is 0. 128 registers or 2041 coils need 256 bytes,
// which is 0 once cut to one byte.
std::vector<UnmatchableCount> UnmatchableCounts() {
    return {{"lowest", INT32_MIN},
            {"lowest plus 1", INT32_MIN + 1},
            {"minus 2 to the 30 minus 1", -(1 << 30) - 1},
            {"minus 2 to the 30", -(1 << 30)},
            {"minus 1", -1},
            {"128", 128},
            {"2041", 2041},
            {"highest", INT32_MAX}};
}

struct RegisterCode {
    const char* name;
    Byte code;
};

class UnmatchableCountRegisterParse
    : public testing::TestWithParam<std::tuple<UnmatchableCount, RegisterCode>> {};

// Both the register parser and the dispatching ParseAnswer are tried, as either can be handed the
// caller's count.
TEST_P(UnmatchableCountRegisterParse, RefusedWithoutComputingWithIt) {
    const auto& [count, code] = GetParam();
    // A byte count of 0 is what the wrapped or truncated sizes would match, so a parser that
    // computed first could accept this answer.
    const auto registers = Answer({0x0A, 0x03, 0x00});
    std::vector<std::int32_t> values(4, -1);
    EXPECT_EQ(ReadRegAns(registers.buffer, registers.length, code.code, count.count, values), 0);
    EXPECT_EQ(ParseAnswer(registers.buffer, registers.length, code.code, 0, count.count, values),
              0);
    EXPECT_EQ(values, std::vector<std::int32_t>(4, -1));
}

// Combine runs every count with every code, and the two names are joined because each generated
// test needs a name of its own.
INSTANTIATE_TEST_SUITE_P(
    Counts, UnmatchableCountRegisterParse,
    testing::Combine(testing::ValuesIn(UnmatchableCounts()),
                     testing::Values(RegisterCode{"holding registers", HOLDING_REG_READ},
                                     RegisterCode{"input registers", INPUT_REG_READ},
                                     RegisterCode{"answer only", ANSW_ONLY})),
    [](const testing::TestParamInfo<std::tuple<UnmatchableCount, RegisterCode>>& info) {
        return test::TestNameOf(std::get<0>(info.param).name) + "_" +
               test::TestNameOf(std::get<1>(info.param).name);
    });

class UnmatchableCountCoilParse : public testing::TestWithParam<UnmatchableCount> {};

// The coil size is rounded up to whole bytes, so here -1 and 2041 are the counts that would match
// the byte count of 0.
TEST_P(UnmatchableCountCoilParse, RefusedWithoutComputingWithIt) {
    const auto coils = Answer({0x0A, 0x01, 0x00});
    std::vector<std::int32_t> values(4, -1);
    EXPECT_EQ(ReadBitAns(coils.buffer, coils.length, OUT_BIT_READ, GetParam().count, values), 0);
    EXPECT_EQ(values, std::vector<std::int32_t>(4, -1));
}

INSTANTIATE_TEST_SUITE_P(Counts, UnmatchableCountCoilParse, testing::ValuesIn(UnmatchableCounts()),
                         test::RowName{});

// Coils are packed from the lowest bit up, eight to a byte. In the second byte 0x02 has bit 1 set,
// which is coil 8 + 1 = 9, the last of the ten.
TEST(ReadBitAns, TakesLaterCoilsFromTheSecondByte) {
    const auto answer = Answer({0x0A, 0x01, 0x02, 0x00, 0x02});
    std::vector<std::int32_t> values(10, -1);
    EXPECT_EQ(ReadBitAns(answer.buffer, answer.length, OUT_BIT_READ, 10, values), 1);
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Unlike the register parser, the coil parser does not take ANSW_ONLY: the answer just
    // accepted is refused here.
    EXPECT_EQ(ReadBitAns(answer.buffer, answer.length, ANSW_ONLY, 10, values), 0);
    // 17 coils would need three data bytes, and the answer has two.
    EXPECT_EQ(ReadBitAns(answer.buffer, answer.length, OUT_BIT_READ, 17, values), 0);
}

// The device 0x0B and the data 0xDEAD match no request, yet the echo is accepted. The address is
// compared in its low 16 bits, so 0x10129 equals 0x0129, while 0x0029 fails on the high byte.
TEST(WriteAns, ComparesFunctionCodeAndAddressOnly) {
    const auto echo = Answer({0x0B, 0x06, 0x01, 0x29, 0xDE, 0xAD});
    EXPECT_EQ(WriteAns(echo.buffer, echo.length, HOLDING_REG_WRITE, 0x0129), 1);
    EXPECT_EQ(WriteAns(echo.buffer, echo.length, HOLDING_REG_WRITE, 0x10129), 1);
    EXPECT_EQ(WriteAns(echo.buffer, echo.length, HOLDING_REG_WRITE, 0x0029), 0);
    EXPECT_EQ(WriteAns(echo.buffer, echo.length, HOLDING_REG_WRITE_MP, 0x0129), 0);
}

// The code asked for equals the one in the answer, so the refusal comes from the code having no
// parser and not from a mismatch.
TEST(ParseAnswer, HasNoParserForUnknownCodes) {
    const auto answer = Answer({0x0A, 0x07, 0x00, 0x00});
    std::vector<std::int32_t> values(1);
    EXPECT_EQ(ParseAnswer(answer.buffer, answer.length, 7, 0, 0, values), 0);
}

} // namespace
} // namespace skz
