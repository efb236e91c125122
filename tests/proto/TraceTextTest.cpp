// What the traffic trace makes of the bytes on the line: escapes, and frames in words.

#include "RowName.h"
#include "proto/modbus/FrameText.h"
#include "proto/text/EscapedText.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace skz {
namespace {

using namespace std::string_literals;

// A view into the string, without a copy: the string has to outlive the span. A temporary passed
// in lives until the end of the full expression, which is enough for the calls below. The length
// comes from the string, so embedded zero bytes count.
std::span<const Byte> Bytes(const std::string& text) {
    return {reinterpret_cast<const Byte*>(text.data()), text.size()};
}

std::optional<std::string> Describe(const std::string& text, FrameSender sender) {
    return DescribeAsciiFrame(Bytes(text), sender);
}

// The s suffix keeps the zero byte after DISCONNECT; a plain literal would end there when
// converted to a string. Cyrillic is escaped byte by byte, so three letters give six escapes.
// Backslash and quote are escaped too, which keeps the output unambiguous.
TEST(EscapedText, PrintableAsciiStaysEverythingElseIsEscaped) {
    EXPECT_EQ(EscapedText(Bytes(":0A0300010005ED\r\n")), ":0A0300010005ED\\r\\n");
    EXPECT_EQ(EscapedText(Bytes("DISCONNECT\r\n\0"s)), "DISCONNECT\\r\\n\\x00");
    EXPECT_EQ(EscapedText(Bytes("a\\b\"c\td\x7F\x1B")), "a\\\\b\\\"c\\td\\x7F\\x1B");
    EXPECT_EQ(EscapedText(Bytes("Ток")), "\\xD0\\xA2\\xD0\\xBE\\xD0\\xBA");
    EXPECT_EQ(EscapedText(Bytes("")), "");
}

// The sender is part of the case because the same function code has a different layout in a
// request and in an answer.
struct FrameCase {
    const char* name;
    std::string frame;
    FrameSender sender;
    std::string words;
};

class FrameWords : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameWords, RequestsAndAnswersInWords) {
    EXPECT_EQ(Describe(GetParam().frame, GetParam().sender), GetParam().words);
}

// The LRC is the two's complement of the sum of the bytes: 0A+03+00+01+00+05 = 13 hex, so ED
// closes the read request. The wrong one sums to 69, so 97 is expected and 98 is reported, with
// the registers still shown. An exception sets the top bit of the function, 83 for function 3. In
// the misfit, count 3 is followed by two data bytes, so the count itself is listed among the data.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameWords,
    testing::Values(
        FrameCase{"read request", ":0A0300010005ED\r\n", FrameSender::Master,
                  "slave 10, read holding registers (3), address 1, count 5, LRC ok"},
        FrameCase{
            "read answer", ":0A030AF13012C00096007801F4F3\r\n", FrameSender::Station,
            "slave 10, read holding registers (3), 5 registers 61744 4800 150 120 500, LRC ok"},
        FrameCase{"write request", ":0A06002902586D\r\n", FrameSender::Master,
                  "slave 10, write single register (6), address 41, value 600, LRC ok"},
        FrameCase{"write echo", ":0A06002902586D\r\n", FrameSender::Station,
                  "slave 10, write single register (6), address 41, value 600, LRC ok"},
        FrameCase{"exception", ":0A830271\r\n", FrameSender::Station,
                  "slave 10, exception to read holding registers (3), exception code 2, LRC ok"},
        FrameCase{
            "write multiple request", ":0A1000050002040001000AD0\r\n", FrameSender::Master,
            "slave 10, write multiple registers (16), address 5, count 2, values 1 10, LRC ok"},
        FrameCase{"coils answer", ":0A010103F1\r\n", FrameSender::Station,
                  "slave 10, read coils (1), 1 bytes 03, LRC ok"},
        FrameCase{
            "wrong LRC", ":0A0302025898\r\n", FrameSender::Station,
            "slave 10, read holding registers (3), 1 registers 600, LRC wrong (0x98, expected "
            "0x97)"},
        // A byte count that does not fit: the data bytes as they came.
        FrameCase{"byte count that does not fit", ":0A0303025896\r\n", FrameSender::Station,
                  "slave 10, read holding registers (3), 3 data bytes 03 02 58, LRC ok"},
        FrameCase{"unknown function", ":0A4101B4\r\n", FrameSender::Master,
                  "slave 10, function 65, 1 data bytes 01, LRC ok"},
        // Noise ahead of the frame is skipped; lower-case digits read as well.
        FrameCase{"noise ahead and lower case", "\x07xy:0a0300010005ed\r\n", FrameSender::Master,
                  "slave 10, read holding registers (3), address 1, count 5, LRC ok"}),
    test::RowName{});

// An incomplete or malformed frame gives nullopt, unlike a wrong LRC, which is still put into
// words. The shortest frame needs three bytes, so 0A03 is refused although its digits and line end
// are good.
TEST(FrameText, OnlyACompleteFrameIsPutIntoWords) {
    for (const std::string& text : {
             ""s,
             "\r\nOK\r\n"s,
             "history\r\n"s,
             ":0A0300010005ED"s,     // no line end yet
             ":0A0300010005ED\r"s,   // half a line end
             ":0A0300010005E\r\n"s,  // an odd number of digits
             ":0A03000100G5ED\r\n"s, // not a hexadecimal digit
             ":0A03\r\n"s,           // no room for slave, function and LRC
             ":\r\n"s,
         }) {
        // The text is escaped in the failure message, since the samples differ mainly in their
        // line ends, which would not show otherwise.
        EXPECT_EQ(Describe(text, FrameSender::Station), std::nullopt) << EscapedText(Bytes(text));
    }
}

} // namespace
} // namespace skz
