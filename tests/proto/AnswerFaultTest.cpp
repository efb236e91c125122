/*
 * Feeds answer frames to the checker together with the request they should belong to, and compares
 * the fault found and its wording. The table runs each row through CheckReceivedAnswer,
 * DescribeAnswerFault and DecodeAnswer, so the reason and the 1/0 result can't drift apart. The
 * later tests cover exchanges without an answer, and the path the trace takes: AskedBy reads the
 * request out of its own frame, then RejectionOf judges the answer against it.
 */
#include "proto/modbus/AnswerFault.h"

#include "GoldenFrames.h"
#include "proto/modbus/FrameText.h"
#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/Message.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace ModBusDef;
using test::AsciiOf;

// The bytes framed as the station frames them, with a right LRC.
std::string Framed(const std::vector<Byte>& bytes) {
    FrameBuffer frame{};
    std::copy(bytes.begin(), bytes.end(), frame.begin());
    const auto length = static_cast<std::int32_t>(bytes.size());
    // The checksum covers the bytes before it and goes right behind them, hence length + 1 in the
    // conversion. For 10, 0x83, 2 the sum is 0x8F and the LRC 0x71, giving ":0A830271" and the
    // line end.
    frame[bytes.size()] = LRC(frame, length);
    AsciiBuffer text{};
    const auto written = ConvertMessag(frame, text, length + 1);
    return std::string(text.begin(), text.begin() + written);
}

// One answer with the request it is checked against: function, address and count describe what was
// asked, not what the answer holds.
struct RejectionCase {
    const char* name;
    std::string answer;
    Byte function;
    std::int32_t address;
    std::int32_t count;
    AnswerFault fault;
    const char* words; // as skzctl and the trace say it
};

class AnswerRejection : public testing::TestWithParam<RejectionCase> {};

// Every reason, and the 1/0 wrapper agreeing with it: accepted exactly when no fault is found,
// and the values untouched when rejected.
TEST_P(AnswerRejection, NamesTheReasonAndTheWrapperAgrees) {
    const auto& row = GetParam();
    // The -7 marks untouched values: no row's answer decodes to it, so a rejected answer that
    // wrote something would show.
    std::vector<std::int32_t> values(static_cast<std::size_t>(std::max(row.count, 1)), -7);
    FrameBuffer work{};
    const auto check = CheckReceivedAnswer(AsciiOf(row.answer), work, row.function, row.address,
                                           row.count, values);
    EXPECT_EQ(check.fault, row.fault);
    EXPECT_EQ(DescribeAnswerFault(check), row.words);

    // A fresh vector for the second call, so the check below sees what DecodeAnswer itself wrote,
    // not what was left by the first.
    std::vector<std::int32_t> again(values.size(), -7);
    EXPECT_EQ(DecodeAnswer(AsciiOf(row.answer), work, row.function, row.address, row.count, again),
              check.Accepted() ? 1 : 0);
    if (!check.Accepted()) {
        EXPECT_EQ(again, std::vector<std::int32_t>(values.size(), -7));
    }
}

// Slave 10, function 3, 4 data bytes, registers 0x1234 and 0xFFFE. With its LRC the text is
// ":0A03041234FFFEAC" and CR LF; some rows below cut this frame or reuse it.
const std::string READ_OK = Framed({10, 3, 4, 0x12, 0x34, 0xFF, 0xFE});

// Function 0x83 is 3 with the top bit set, and 0x86 is 6, which marks an exception whose code
// follows. Two registers need 4 data bytes and 10 coils need 2, as 10 / 8 is rounded up. In
// "data_cut_short" the count byte says 4 as expected but two bytes follow, so the fault is the
// length and not the count. The echo row has 0x0029 (41) against 0x0129 (297): the low bytes
// agree, so both bytes must be compared. In "unsupported_function" the frame itself is valid and
// the asked function is what fails.
INSTANTIATE_TEST_SUITE_P(
    Reasons, AnswerRejection,
    testing::Values(
        RejectionCase{"accepted", READ_OK, HOLDING_REG_READ, 0, 2, AnswerFault::None, "accepted"},
        // The slave address is not compared: the only station on a call is the one dialled.
        RejectionCase{"another_slave_is_accepted", Framed({11, 3, 4, 0x12, 0x34, 0xFF, 0xFE}),
                      HOLDING_REG_READ, 0, 2, AnswerFault::None, "accepted"},
        RejectionCase{"no_colon", "0A0304\r\n", HOLDING_REG_READ, 0, 2, AnswerFault::NoFrame,
                      "no complete frame"},
        RejectionCase{"no_line_end", READ_OK.substr(0, READ_OK.size() - 2), HOLDING_REG_READ, 0, 2,
                      AnswerFault::NoFrame, "no complete frame"},
        RejectionCase{"not_hexadecimal", ":0A03041234FFFG\r\n", HOLDING_REG_READ, 0, 2,
                      AnswerFault::NotHex, "not hexadecimal"},
        RejectionCase{"odd_digits", ":0A03041\r\n", HOLDING_REG_READ, 0, 2, AnswerFault::NotHex,
                      "not hexadecimal"},
        RejectionCase{"empty_frame", ":\r\n", HOLDING_REG_READ, 0, 2, AnswerFault::TooShort,
                      "too short"},
        RejectionCase{"bad_lrc", ":0A03041234FFFE00\r\n", HOLDING_REG_READ, 0, 2,
                      AnswerFault::BadLrc, "bad LRC"},
        RejectionCase{"another_function", Framed({10, 4, 4, 0x12, 0x34, 0xFF, 0xFE}),
                      HOLDING_REG_READ, 0, 2, AnswerFault::OtherFunction,
                      "function 4 instead of 3"},
        RejectionCase{"exception_to_a_read", Framed({10, 0x83, 2}), HOLDING_REG_READ, 0, 2,
                      AnswerFault::Exception, "exception 2, illegal data address"},
        RejectionCase{"exception_to_a_write", Framed({10, 0x86, 3}), HOLDING_REG_WRITE, 42, 1,
                      AnswerFault::Exception, "exception 3, illegal data value"},
        RejectionCase{"exception_while_waiting_for_a_record", Framed({10, 0x83, 4}), ANSW_ONLY, 0,
                      32, AnswerFault::Exception, "exception 4, device failure"},
        RejectionCase{"exception_unknown_code", Framed({10, 0x83, 0x7F}), HOLDING_REG_READ, 0, 1,
                      AnswerFault::Exception, "exception 127, unknown exception"},
        RejectionCase{"byte_count", Framed({10, 3, 2, 0x12, 0x34}), HOLDING_REG_READ, 0, 2,
                      AnswerFault::ByteCount, "byte count 2, expected 4"},
        RejectionCase{"data_cut_short", Framed({10, 3, 4, 0x12, 0x34}), HOLDING_REG_READ, 0, 2,
                      AnswerFault::TooShort, "too short"},
        RejectionCase{"coil_byte_count", Framed({10, 1, 1, 0xFF}), OUT_BIT_READ, 0, 10,
                      AnswerFault::ByteCount, "byte count 1, expected 2"},
        RejectionCase{"write_echo_short", Framed({10, 6, 0}), HOLDING_REG_WRITE, 0x129, 1,
                      AnswerFault::TooShort, "too short"},
        RejectionCase{"write_echo_of_another_register", Framed({10, 6, 0x00, 0x29, 0, 1}),
                      HOLDING_REG_WRITE, 0x129, 1, AnswerFault::Echo,
                      "echo of register 41, expected 297"},
        RejectionCase{"unsupported_function", READ_OK, 7, 0, 2, AnswerFault::Unsupported,
                      "no check for function 7"}),
    [](const testing::TestParamInfo<RejectionCase>& info) { return info.param.name; });

// The faults of an exchange that got no answer to check.
TEST(ExchangeFault, WordsWithoutAnAnswer) {
    // Naming the fault alone is enough: these wordings use none of the check's other fields.
    EXPECT_EQ(DescribeAnswerFault({AnswerFault::NoAnswer}), "no answer");
    EXPECT_EQ(DescribeAnswerFault({AnswerFault::Cancelled}), "cancelled");
    EXPECT_EQ(DescribeAnswerFault({AnswerFault::NotSent}), "request refused, nothing sent");
}

// The trace checks an answer against the request sent before it.
TEST(TraceJudgement, RejectsAnAnswerAgainstTheRequestBeforeIt) {
    // The trace works on raw bytes from the line, so the texts are converted before they are
    // passed on.
    const auto bytes = [](const std::string& text) {
        return std::vector<Byte>(text.begin(), text.end());
    };
    const auto asked = AskedBy(bytes(":0A0300010005ED\r\n"));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->function, HOLDING_REG_READ);
    EXPECT_EQ(asked->address, 1);
    EXPECT_EQ(asked->count, 5);

    // No rejection means an accepted answer here. The next frame differs in its last digit, F4 for
    // F3, and is refused for its LRC.
    EXPECT_FALSE(RejectionOf(bytes(":0A030AF13012C00096007801F4F3\r\n"), *asked));
    EXPECT_EQ(RejectionOf(bytes(":0A030AF13012C00096007801F4F4\r\n"), *asked), "bad LRC");
    EXPECT_EQ(RejectionOf(bytes(Framed({10, 0x83, 2})), *asked),
              "exception 2, illegal data address");

    // A write of 0 to register 0x002A, which is 42. The frame has no count field, since a value
    // follows the address, so the count of 1 comes from the function.
    const auto write = AskedBy(bytes(":0A06002A0000C6\r\n"));
    ASSERT_TRUE(write);
    EXPECT_EQ(write->count, 1);
    EXPECT_EQ(RejectionOf(bytes(Framed({10, 6, 0, 43, 0, 0})), *write),
              "echo of register 43, expected 42");
    // Console text and AT answers are no request.
    EXPECT_FALSE(AskedBy(bytes("history\r\n")));
    // Text that is no frame gets no verdict, so an empty result can mean "not judged" as well as
    // "accepted". CheckReceivedAnswer, in contrast, reports NoFrame for a text without a colon.
    EXPECT_FALSE(RejectionOf(bytes("OK\r\n"), *asked));
}

} // namespace
} // namespace skz
