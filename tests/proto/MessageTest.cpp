/*
 * Checks the Modbus ASCII layer: hex digits, the LRC checksum, framing with ConvertMessag and
 * decoding with ConvertString. A frame is a colon, two hex digits for each byte, and CR LF, held
 * in a 256-character buffer. Both conversions return the length they produced, or 0 when they
 * refuse. ConvertString does not judge the checksum; the tests do that by running LRC over the
 * decoded bytes, which must give 0. The last framing test sends random frames through both
 * directions.
 */
#include "proto/modbus/Message.h"

#include "GoldenFrames.h"
#include "RowName.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace skz {
namespace {

using test::AsciiOf;

// The length must be one that ConvertMessag returned, as it is not checked against the buffer.
std::string AsText(const AsciiBuffer& buffer, std::int32_t length) {
    return std::string(buffer.begin(), buffer.begin() + length);
}

struct BinCase {
    const char* name;
    char character;
    int value;
};

class HexBin : public testing::TestWithParam<BinCase> {};

// Because a bad character gives the same 15 as F, Bin alone cannot report an error. Whoever
// decodes has to find line ends and stray characters by other means.
TEST_P(HexBin, MapsHexDigitsOfBothCasesAndEverythingElseTo15) {
    EXPECT_EQ(Bin(static_cast<Byte>(GetParam().character)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Characters, HexBin,
                         testing::Values(BinCase{"digit 0", '0', 0}, BinCase{"digit 9", '9', 9},
                                         BinCase{"upper A", 'A', 10}, BinCase{"lower a", 'a', 10},
                                         BinCase{"upper F", 'F', 15}, BinCase{"lower f", 'f', 15},
                                         BinCase{"upper G", 'G', 15}, BinCase{"space", ' ', 15},
                                         BinCase{"CR", '\r', 15}, BinCase{"LF", '\n', 15},
                                         BinCase{"NUL", '\0', 15}, BinCase{"colon", ':', 15},
                                         BinCase{"lower g", 'g', 15}),
                         test::RowName{});

// Values above 15 are not masked to their low half but give the NUL character.
TEST(Hex, AsciiGivesUpperCaseDigitsAndNulAbove15) {
    const std::string digits = "0123456789ABCDEF";
    for (int value = 0; value < 16; ++value) {
        EXPECT_EQ(Ascii(static_cast<Byte>(value)), digits[value]);
    }
    EXPECT_EQ(Ascii(16), 0);
    EXPECT_EQ(Ascii(255), 0);
}

// The request sums to 0x13, and 0x100 - 0x13 = 0xED. The sum is kept to 8 bits: 0x80 + 0x80 + 0x01
// = 0x101 counts as 0x01, whose complement is 0xFF. A zero or negative length sums nothing.
TEST(Lrc, IsTheTwosComplementOfTheByteSum) {
    const std::vector<Byte> request = {0x0A, 0x03, 0x00, 0x05, 0x00, 0x01};
    EXPECT_EQ(LRC(request, 6), 0xED);
    EXPECT_EQ(LRC(request, 0), 0);
    EXPECT_EQ(LRC(request, -3), 0);
    const std::vector<Byte> wraps = {0x80, 0x80, 0x01};
    EXPECT_EQ(LRC(wraps, 3), 0xFF);
    // A length beyond the bytes given reads only what is there.
    EXPECT_EQ(LRC(request, 1000), 0xED);
}

// Seven bytes, the LRC among them, become 1 + 2 * 7 + 2 = 17 characters.
TEST(ConvertMessag, FramesTheWorkedExample) {
    FrameBuffer frame{0x0A, 0x03, 0x00, 0x05, 0x00, 0x01, 0xED};
    AsciiBuffer ascii{};
    ASSERT_EQ(ConvertMessag(frame, ascii, 7), 17);
    EXPECT_EQ(AsText(ascii, 17), test::GoldenFrame("read holding registers dev 10 addr 5 count 1"));
}

TEST(ConvertMessag, SingleZeroByte) {
    FrameBuffer frame{};
    AsciiBuffer ascii{};
    ASSERT_EQ(ConvertMessag(frame, ascii, 1), 5);
    EXPECT_EQ(AsText(ascii, 5), ":00\r\n");
}

// 126 bytes give 255 characters, the most that fit, as 127 would give 257. The fill of 'x' shows
// that nothing is written behind the last character, not even a terminator.
TEST(ConvertMessag, RefusesLengthsThatDoNotFitTheAsciiBuffer) {
    FrameBuffer frame{};
    AsciiBuffer ascii{};
    ascii.fill('x');
    EXPECT_EQ(ConvertMessag(frame, ascii, 126), 255);
    EXPECT_EQ(ascii[255], 'x');
    EXPECT_EQ(ConvertMessag(frame, ascii, 127), 0);
    EXPECT_EQ(ConvertMessag(frame, ascii, 0), 0);
    EXPECT_EQ(ConvertMessag(frame, ascii, -1), 0);
}

// The expected figure is the number of bytes decoded, with 0 for a rejected frame.
struct DecodeCase {
    const char* name;
    std::string text;
    std::int32_t expected;
};

class ConvertStringLine : public testing::TestWithParam<DecodeCase> {};

TEST_P(ConvertStringLine, AcceptsAndRejectsFramesAsTheLineRulesSay) {
    FrameBuffer decoded{};
    EXPECT_EQ(ConvertString(AsciiOf(GetParam().text), decoded), GetParam().expected);
}

// The two halves of a byte are treated differently. A strange character as the high half is taken
// as 15, but a line-end character as the low half rejects the frame. After the second colon in
// "::0A" the pairs are ":0" and "A" with CR, so that frame falls to the same rule as an odd number
// of digits.
INSTANTIATE_TEST_SUITE_P(
    Frames, ConvertStringLine,
    testing::Values(DecodeCase{"whole frame", ":0A0300050001ED\r\n", 7},
                    DecodeCase{"junk ahead of the colon", "xyz:0A0300050001ED\r\n", 7},
                    DecodeCase{"whole line ahead of the colon", "\r\nOK\r\n:0A0300050001ED\r\n", 7},
                    DecodeCase{"lower case", ":0a0300050001ed\r\n", 7},
                    DecodeCase{"two bytes", ":0A03\r\n", 2},
                    DecodeCase{"odd number of hex characters", ":0A0\r\n", 0},
                    DecodeCase{"LF in the place of a low half", ":0A0\n\r\n", 0},
                    DecodeCase{"CR not followed by LF", ":0A03\rX", 0},
                    DecodeCase{"CR then the zeroed rest of the buffer", ":0A03\r", 0},
                    DecodeCase{"nothing between colon and line end", ":\r\n", 0},
                    DecodeCase{"no colon at all", "0A0300050001ED\r\n", 0},
                    DecodeCase{"no line end", ":0A03", 0},
                    DecodeCase{"LF as a high half counts as 15", ":\n0\r\n", 1},
                    DecodeCase{"any other character as a high half counts as 15", ":G0\r\n", 1},
                    DecodeCase{"a second colon is a character like G", "::0A\r\n", 0}),
    test::RowName{});

// The LRC is the complement of the other bytes' sum, so including it brings the sum to 0x13 + 0xED
// = 0x100, which is 0 in 8 bits. The whole buffer is compared, so the bytes behind the frame must
// still be zero.
TEST(ConvertString, DecodesTheBytesAndTheirLrcChecksToZero) {
    FrameBuffer decoded{};
    const auto upper = ConvertString(AsciiOf(":0A0300050001ED\r\n"), decoded);
    const FrameBuffer expected{0x0A, 0x03, 0x00, 0x05, 0x00, 0x01, 0xED};
    EXPECT_EQ(decoded, expected);
    EXPECT_EQ(LRC(decoded, upper), 0);

    FrameBuffer lower{};
    ConvertString(AsciiOf(":0a0300050001ed\r\n"), lower);
    EXPECT_EQ(lower, expected);

    // LF and 0 make 15 * 16 + 0 = 0xF0, and this byte is in the buffer even though the G behind it
    // has no partner.
    FrameBuffer odd{};
    ConvertString(AsciiOf(":\n0G\r\n"), odd);
    EXPECT_EQ(odd[0], 0xF0);
}

// The decoder must accept a frame exactly when its LF lies inside the buffer, and never
// read past the buffer's end while finding out.
TEST(ConvertString, FrameEndingAtTheBufferEdge) {
    // Moves the line end across the edge in single steps. With the colon at 1, 126 bytes end
    // exactly at 1 + 1 + 252 + 2 = 256 characters and are accepted; with the colon at 2 the same
    // bytes are one character too long.
    for (int colonAt = 0; colonAt < 12; ++colonAt) {
        for (int bytes = 118; bytes <= 128; ++bytes) {
            const std::string frame =
                std::string(colonAt, 'n') + ":" + std::string(2 * bytes, '1') + "\r\n";
            FrameBuffer decoded{};
            const bool fits = frame.size() <= 256;
            EXPECT_EQ(ConvertString(AsciiOf(frame), decoded), fits ? bytes : 0)
                << "colon at " << colonAt << ", " << bytes << " bytes";
        }
    }
    // A colon in the last place has nothing behind it to decode, and the search must end there.
    AsciiBuffer colonLast{};
    colonLast.fill('1');
    colonLast[255] = ':';
    FrameBuffer decoded{};
    EXPECT_EQ(ConvertString(colonLast, decoded), 0);
    // Now CR is the last character and its LF would lie outside the buffer, so the frame counts as
    // unfinished.
    colonLast[254] = ':';
    colonLast[255] = '\r';
    EXPECT_EQ(ConvertString(colonLast, decoded), 0);
}

// The fixed seed makes a failing round repeatable. Lengths stop at 125 because the LRC makes that
// 126, the most that can be framed.
TEST(Framing, RandomFramesSurviveTheRoundTrip) {
    std::mt19937 random(20261217);
    for (int round = 0; round < 2000; ++round) {
        const auto length = std::uniform_int_distribution<int>(1, 125)(random);
        FrameBuffer frame{};
        for (int i = 0; i < length; ++i) {
            frame[i] = static_cast<Byte>(random());
        }
        // The LRC must be set after the data bytes are in place, or the check on the decoded frame
        // would not come to 0.
        frame[length] = LRC(frame, length);
        AsciiBuffer ascii{};
        ASSERT_EQ(ConvertMessag(frame, ascii, length + 1), 2 * (length + 1) + 3);
        FrameBuffer back{};
        ASSERT_EQ(ConvertString(ascii, back), length + 1);
        ASSERT_TRUE(std::equal(frame.begin(), frame.begin() + length + 1, back.begin()));
        ASSERT_EQ(LRC(back, length + 1), 0);
    }
}

// The position is that of the newest character: 4 is an LF with a CR at 3, while the LF at 5
// follows another LF. Positions outside the line give 0 without a read.
TEST(TestEndAscii, TrueOnlyForLfAfterCr) {
    const std::vector<Byte> line = {'\n', 'O', 'K', '\r', '\n', '\n', '\r'};
    EXPECT_EQ(TestEndAscii(line, 0), 0); // LF at position 0 has nothing before it
    EXPECT_EQ(TestEndAscii(line, 3), 0);
    EXPECT_EQ(TestEndAscii(line, 4), 1);
    EXPECT_EQ(TestEndAscii(line, 5), 0);
    EXPECT_EQ(TestEndAscii(line, 6), 0);
    EXPECT_EQ(TestEndAscii(line, 7), 0); // past the end
    EXPECT_EQ(TestEndAscii(line, -1), 0);
}

} // namespace
} // namespace skz
