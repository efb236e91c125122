/*
 * Checks the requests a Modbus master sends, from the builders' raw bytes to the characters on the
 * line. A builder fills a FrameBuffer and returns the length without the LRC; OnTheLine then adds
 * the LRC and the ASCII framing so that the result can be compared with a golden frame. Other
 * tests look at single bytes, at the largest requests that still fit, and at refusals. A builder
 * returns -1 for values or counts it refuses, while BuildRequest returns 0 for a function code it
 * has no builder for.
 */
#include "proto/modbus/MasterReq.h"

#include "GoldenFrames.h"
#include "RowName.h"
#include "proto/modbus/Message.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace ModBusDef;

// Appends the LRC and frames the request the way the master sends it.
std::string OnTheLine(const FrameBuffer& request, std::int32_t length) {
    // Works on a copy, so the caller's request stays as the builder left it. The LRC goes to the
    // index just past the request, and the framed length is therefore one more than the builder's.
    FrameBuffer withLrc = request;
    withLrc[length] = LRC(withLrc, length);
    AsciiBuffer ascii{};
    const auto characters = ConvertMessag(withLrc, ascii, length + 1);
    return std::string(ascii.begin(), ascii.begin() + characters);
}

// The builder call is wrapped in a function because the builders take different arguments.
struct GoldenRequest {
    const char* name; // the golden frame's
    std::function<std::int32_t(FrameBuffer&)> build;
};

// These repeat the values spelled out in the golden frames' names. The ten coils pack into 0xCD
// and 0x01, lowest bit first.
const std::vector<std::int32_t> COILS = {1, 0, 1, 1, 0, 0, 1, 1, 1, 0};
const std::vector<std::int32_t> REGISTERS = {0x1234, 7};

class GoldenBuilder : public testing::TestWithParam<GoldenRequest> {};

TEST_P(GoldenBuilder, MatchesTheGoldenFrame) {
    FrameBuffer request{};
    const auto length = GetParam().build(request);
    // Must stop the test here: a refusal of -1 would be used as an index and a length in
    // OnTheLine.
    ASSERT_GT(length, 0);
    EXPECT_EQ(OnTheLine(request, length), test::GoldenFrame(GetParam().name));
}

// Each name serves both as the key of the golden frame and as the source of the test's name, so
// changing one breaks the lookup. The builders take the device first, then the address.
INSTANTIATE_TEST_SUITE_P(
    Requests, GoldenBuilder,
    testing::ValuesIn(std::vector<GoldenRequest>{
        {"read holding registers dev 10 addr 5 count 1",
         [](FrameBuffer& b) { return CreateReq(b, HOLDING_REG_READ, 10, 5, 1); }},
        {"read holding registers dev 10 addr 1 count 5",
         [](FrameBuffer& b) { return CreateReq(b, HOLDING_REG_READ, 10, 1, 5); }},
        {"read holding registers dev 10 addr 31 count 5",
         [](FrameBuffer& b) { return CreateReq(b, HOLDING_REG_READ, 10, 31, 5); }},
        {"read holding registers dev 10 addr 43 count 3",
         [](FrameBuffer& b) { return CreateReq(b, HOLDING_REG_READ, 10, 43, 3); }},
        {"read input registers dev 1 addr 0x100 count 2",
         [](FrameBuffer& b) { return CreateReq(b, INPUT_REG_READ, 1, 0x100, 2); }},
        {"read coils dev 10 addr 0 count 10",
         [](FrameBuffer& b) { return CreateReq(b, OUT_BIT_READ, 10, 0, 10); }},
        {"read discrete inputs dev 17 addr 0xC4 count 22",
         [](FrameBuffer& b) { return CreateReq(b, INPUT_BIT_READ, 17, 0xC4, 22); }},
        {"write single coil dev 10 addr 0xAC on",
         [](FrameBuffer& b) { return WriteOutputBitReq(b, 10, 0xAC, 1); }},
        {"write single coil dev 10 addr 0xAC off",
         [](FrameBuffer& b) { return WriteOutputBitReq(b, 10, 0xAC, 0); }},
        {"write single register dev 10 addr 5 value 1000",
         [](FrameBuffer& b) { return WriteHoldingRegReq(b, 10, 5, 1000); }},
        {"write single register dev 10 addr 41 value 3600",
         [](FrameBuffer& b) { return WriteHoldingRegReq(b, 10, 41, 3600); }},
        {"write multiple coils dev 10 addr 0x13 values 1,0,1,1,0,0,1,1,1,0",
         [](FrameBuffer& b) { return WriteMultipleOutputBitReq(b, 10, 0x13, 10, COILS); }},
        {"write multiple registers dev 10 addr 33 values 0x1234,7",
         [](FrameBuffer& b) { return WriteMultipleHoldingRegReq(b, 10, 33, 2, REGISTERS); }},
    }),
    test::RowName{});

// A coil is sent as 0xFF00 for any value but 0, so -7 switches it on. Register values and
// addresses are cut to 16 bits: 0x12345 goes out as 0x2345, address 0x10029 as 0x0029, and -1
// starts with 0xFF.
TEST(Builders, SingleWritesTakeLow16BitsAndAnyNonZeroCoilValue) {
    FrameBuffer request{};
    EXPECT_EQ(WriteOutputBitReq(request, 10, 1, -7), 6);
    EXPECT_EQ(request[4], 0xFF);
    EXPECT_EQ(request[5], 0x00);
    EXPECT_EQ(WriteHoldingRegReq(request, 10, 5, 0x12345), 6);
    EXPECT_EQ(request[4], 0x23);
    EXPECT_EQ(request[5], 0x45);
    EXPECT_EQ(WriteHoldingRegReq(request, 10, 0x10029, -1), 6);
    EXPECT_EQ(request[2], 0x00);
    EXPECT_EQ(request[3], 0x29);
    EXPECT_EQ(request[4], 0xFF);
}

struct CoilCase {
    const char* name;
    std::vector<std::int32_t> values;
    std::vector<Byte> data; // byte count, then the coil bytes
};

class CoilWrite : public testing::TestWithParam<CoilCase> {};

// The expected bytes start at index 6, behind device, function code, address and count. Nine coils
// need (9 + 7) / 8 = 2 bytes, so that request is 9 bytes long.
TEST_P(CoilWrite, CoilBitsAndByteCounts) {
    const auto& [name, values, data] = GetParam();
    FrameBuffer request{};
    request.fill(0xAA); // the bits beyond the count must come out 0
    const auto count = static_cast<std::int32_t>(values.size());
    const auto length = WriteMultipleOutputBitReq(request, 10, 0, count, values);
    ASSERT_EQ(length, 7 + (count + 7) / 8);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), request.begin() + 6));
}

// In the three coils any non-zero value counts as on, so {1, 0, 5} sets bits 0 and 2, which is
// 0x05. An empty list still gets its byte count of 0.
INSTANTIATE_TEST_SUITE_P(
    Coils, CoilWrite,
    testing::Values(CoilCase{"three coils", {1, 0, 5}, {1, 0x05}},
                    CoilCase{"eight coils", std::vector<std::int32_t>(8, 1), {1, 0xFF}},
                    CoilCase{"nine coils", std::vector<std::int32_t>(9, 1), {2, 0xFF, 0x01}},
                    CoilCase{"no coils", {}, {0}}),
    test::RowName{});

// Zero registers is not refused: the request is just its 7 leading bytes, the last of them the
// byte count.
TEST(Builders, MultipleRegisterWriteWithNoRegisters) {
    FrameBuffer request{};
    EXPECT_EQ(WriteMultipleHoldingRegReq(request, 10, 33, 0, {}), 7);
    EXPECT_EQ(request[6], 0);
}

// Requests that could not be framed into the 256-character buffer are refused before
// anything is written, as are counts beyond the values supplied.
TEST(Builders, RefuseRequestsThatDoNotFitTheBuffers) {
    // Far more values than any count tried with them, so a refusal can only come from the size of
    // the request.
    const std::vector<std::int32_t> values(1000, 1);
    FrameBuffer request{};
    AsciiBuffer ascii{};

    // 59 registers make 7 + 118 = 125 bytes, 126 with the LRC. Framed, that is a colon, 252 digits
    // and CR LF, 255 characters in all. One more register would need 259.
    const auto largestRegs = WriteMultipleHoldingRegReq(request, 10, 0, 59, values);
    ASSERT_EQ(largestRegs, 7 + 2 * 59);
    EXPECT_EQ(ConvertMessag(request, ascii, largestRegs + 1), 255);
    // 944 coils fill 118 bytes and so reach the same 255 characters; coil 945 starts another byte
    // and would need 257.
    const auto largestCoils = WriteMultipleOutputBitReq(request, 10, 0, 944, values);
    ASSERT_EQ(largestCoils, 7 + 118);
    EXPECT_EQ(ConvertMessag(request, ascii, largestCoils + 1), 255);

    // Here the size is harmless, but the third value would be read from beyond the array.
    const std::vector<std::int32_t> two = {1, 2};
    EXPECT_EQ(WriteMultipleHoldingRegReq(request, 10, 0, 3, two), -1);
    EXPECT_EQ(WriteMultipleOutputBitReq(request, 10, 0, 3, two), -1);
}

struct RefusedCount {
    const char* name;
    bool coils; // else registers
    std::int32_t count;
};

class RefusedMultipleWrite : public testing::TestWithParam<RefusedCount> {};

// The counts start just past the largest that fit and go on to those around the limit of the
// one-byte byte count: 127 registers are 254 bytes, 128 are 256, and 2040 coils are 255. The
// buffer must still be all zero afterwards, so the check has to come before the first byte is
// written.
TEST_P(RefusedMultipleWrite, WritesNothing) {
    const std::vector<std::int32_t> values(1000, 1);
    FrameBuffer untouched{};
    const auto [name, coils, count] = GetParam();
    EXPECT_EQ(coils ? WriteMultipleOutputBitReq(untouched, 10, 0, count, values)
                    : WriteMultipleHoldingRegReq(untouched, 10, 0, count, values),
              -1);
    EXPECT_EQ(untouched, FrameBuffer{});
}

INSTANTIATE_TEST_SUITE_P(Counts, RefusedMultipleWrite,
                         testing::Values(RefusedCount{"60 registers", false, 60},
                                         RefusedCount{"127 registers", false, 127},
                                         RefusedCount{"128 registers", false, 128},
                                         RefusedCount{"minus 1 registers", false, -1},
                                         RefusedCount{"945 coils", true, 945},
                                         RefusedCount{"2040 coils", true, 2040},
                                         RefusedCount{"minus 1 coils", true, -1}),
                         test::RowName{});

// The lengths tell which builder ran: 6 for reads and single writes, 7 + 2 * 3 = 13 for three
// registers, 7 + 1 = 8 for three coils.
TEST(Builders, BuildRequestChoosesTheBuilderByFunctionCode) {
    std::vector<std::int32_t> values = {600, 0, 0};
    FrameBuffer request{};
    EXPECT_EQ(BuildRequest(request, HOLDING_REG_READ, 10, 41, 1, values), 6);
    EXPECT_EQ(request[1], HOLDING_REG_READ);
    // A single write sends the first value and ignores the count, here 99 with three values given.
    EXPECT_EQ(BuildRequest(request, HOLDING_REG_WRITE, 10, 41, 99, values), 6);
    EXPECT_EQ(request[4] * 256 + request[5], 600);
    EXPECT_EQ(BuildRequest(request, HOLDING_REG_WRITE_MP, 10, 41, 3, values), 13);
    EXPECT_EQ(BuildRequest(request, OUT_BIT_WRITE_MP, 10, 41, 3, values), 8);
    EXPECT_EQ(BuildRequest(request, OUT_BIT_WRITE, 10, 41, 1, values), 6);
    // ANSW_ONLY is a mode for parsing answers, so like an unknown code it builds no request.
    for (const Byte code : {Byte{0}, Byte{7}, Byte{0x83}, ANSW_ONLY}) {
        EXPECT_EQ(BuildRequest(request, code, 10, 41, 1, values), 0) << int(code);
    }
    // A single write needs a first value, so an empty list is refused with -1, distinct from the 0
    // for unknown codes.
    EXPECT_EQ(BuildRequest(request, HOLDING_REG_WRITE, 10, 41, 1, {}), -1);
}

} // namespace
} // namespace skz
