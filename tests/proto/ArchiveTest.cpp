/*
 * Pins the text that ConvDataArch builds from the registers of an archive record, the command
 * lines that CreateMsgRqstArch writes into a caller's buffer, and the search of FindCommandEcho
 * for such a command in an answer. The record tests start from one worked example and change
 * single registers, so a differing text points at the register changed. The echo tests take their
 * command from CreateMsgRqstArch, which ties the search to the bytes really produced.
 */
#include "RowName.h"
#include "proto/archive/ArchiveCommands.h"
#include "proto/archive/ArchiveRecord.h"
#include "proto/archive/ConvDataArch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace skz {
namespace {

// Pads with zeros up to the full register count, so a test lists just the leading registers it
// cares about.
std::vector<std::int32_t> Record(std::vector<std::int32_t> first) {
    first.resize(ARCH_RECORD_REGISTERS, 0);
    return first;
}

// Date and time registers print as their hex digits: 0x14, 0x30, 0x05 give 14:30:05. Measurements
// are hundredths: 1260 gives 12,60 and 4800 gives 48,00.
const std::vector<std::int32_t> kExample =
    Record({0x25, 0x12, 0x14, 0x30, 0x05, 1260, 22000, 0, 12345, 0, 4800, 1250, 120, 0xF000});

TEST(ConvDataArch, TheWorkedExample) {
    // Both strings start filled, so the equality below also shows that the call replaces old
    // content instead of appending to it.
    std::string Str = "earlier";
    std::string Msg = "earlier";
    ConvDataArch(kExample, ",", Str, Msg);
    EXPECT_EQ(Str, "Дата-25.12-14:30:05  Напряжение = 48,00 V Ток = 12,50 А Защ.потенциал = "
                   "1,20 V Включено Аккумул. = 12,60 V  Сеть = 220,00 V  Счетчик. = 123,45 "
                   "кВт*ч ");
    EXPECT_EQ(Msg, "14:30:05 48,00 V, 12,50 A, 1,20 V, Вкл.");
}

struct StateCase {
    const char* name;
    std::int32_t state;
    std::string fileText;
    std::string memoText;
};

class StateWord : public testing::TestWithParam<StateCase> {};

TEST_P(StateWord, TopNibble) {
    const auto& [name, state, fileText, memoText] = GetParam();
    auto record = kExample;
    record[13] = state;
    std::string Str;
    std::string Msg;
    ConvDataArch(record, ",", Str, Msg);
    EXPECT_NE(Str.find(fileText), std::string::npos);
    // The leading comma and blank make the match cover the whole last field, not just its ending.
    EXPECT_TRUE(Msg.ends_with(", " + memoText));
}

// 0xF123 shows that the low twelve bits do not matter. Top nibble F reads as on and E as alarm,
// while 0, 1 and D fall through to off.
INSTANTIATE_TEST_SUITE_P(States, StateWord,
                         testing::ValuesIn(std::vector<StateCase>{
                             {"F123 on", 0xF123, "Включено Аккумул.", "Вкл."},
                             {"E000 alarm", 0xE000, "Авария  Аккумул.", "Авр."},
                             {"0000 off", 0x0000, "Отключено  Аккумул.", "Откл."},
                             {"1000 off", 0x1000, "Отключено  Аккумул.", "Откл."},
                             {"D000 off", 0xD000, "Отключено  Аккумул.", "Откл."},
                         }),
                         test::RowName{});

TEST(ConvDataArch, FieldForms) {
    auto record = kExample;
    // Hex digits are padded to two but not cut or checked as decimal: 0x0A prints 0A and 0x123
    // prints 123.
    record[2] = 0x0A;
    record[3] = 0x123;
    record[10] = 65535;
    record[11] = 0;
    // Register 7 is the high word of the counter and register 8 the low one: 1 * 65536 + 0 =
    // 65536, printed as 655.36.
    record[7] = 1;
    record[8] = 0;
    std::string Str;
    std::string Msg;
    ConvDataArch(record, ".", Str, Msg);
    EXPECT_EQ(Msg, "0A:123:05 655.35 V, 0.00 A, 1.20 V, Вкл.");
    EXPECT_NE(Str.find("Счетчик. = 655.36 кВт*ч "), std::string::npos);
}

TEST(ConvDataArch, ShortRecordReadsMissingRegistersAsZero) {
    const std::vector<std::int32_t> shortRecord = {0x01, 0x02, 0x03};
    std::string Str;
    std::string Msg;
    ConvDataArch(shortRecord, ",", Str, Msg);
    EXPECT_EQ(Msg, "03:00:00 0,00 V, 0,00 A, 0,00 V, Откл.");
}

TEST(ArchiveCommands, CommandLines) {
    std::vector<Byte> Msg(256, 0xAA);
    // The count leaves out the final LF: 18 characters are written and 17 returned, likewise 9 and
    // 8 for the shorter command.
    ASSERT_EQ(CreateMsgRqstArch(Msg, CLR_ARCH), 17);
    EXPECT_EQ(std::string(Msg.begin(), Msg.begin() + 18), "history --cleare\r\n");
    EXPECT_EQ(Msg[18], 0xAA);
    ASSERT_EQ(CreateMsgRqstArch(Msg, ALL_HISTORY), 8);
    EXPECT_EQ(std::string(Msg.begin(), Msg.begin() + 9), "history\r\n");

    std::vector<Byte> untouched(256, 0xAA);
    for (const std::int32_t kind : {0, 2, 4, -1}) {
        EXPECT_EQ(CreateMsgRqstArch(untouched, kind), 0) << kind;
    }
    // One byte less than the 18 the command needs: it is refused whole, with nothing written.
    std::vector<Byte> tooSmall(17, 0xAA);
    EXPECT_EQ(CreateMsgRqstArch(tooSmall, CLR_ARCH), 0);
    EXPECT_EQ(tooSmall, std::vector<Byte>(17, 0xAA));
}

std::vector<Byte> EchoBytes(std::string_view text) {
    return std::vector<Byte>(text.begin(), text.end());
}

// Returns the whole 256-byte buffer, so the search gets the command with zero bytes behind it, not
// a trimmed text.
std::vector<Byte> ClearCommand() {
    std::vector<Byte> command(256);
    CreateMsgRqstArch(command, CLR_ARCH);
    return command;
}

struct EchoCase {
    const char* name;
    std::string answer;
    std::int32_t found;
};

class CommandEcho : public testing::TestWithParam<EchoCase> {};

TEST_P(CommandEcho, SearchLooksOnlyAtTheCollectedCharacters) {
    EXPECT_EQ(FindCommandEcho(EchoBytes(GetParam().answer), ClearCommand()), GetParam().found);
}

// Six letters in a row are enough and five are not. In "hhistor" the match has to begin at the
// second h, so a failed start must not swallow the letter that begins the real one.
INSTANTIATE_TEST_SUITE_P(Answers, CommandEcho,
                         testing::ValuesIn(std::vector<EchoCase>{
                             {"whole echo", "history --cleare\r", 1},
                             {"echo behind an answer, a letter doubled", "\r\nOK\r\nhhistor", 1},
                             {"six letters", "histor", 1},
                             {"five letters", "histo", 0},
                             {"upper case", "HISTORY --CLEARE\r", 0},
                             {"nothing", "", 0},
                             {"a blank inside", "his tory", 0},
                         }),
                         test::RowName{});

TEST(ArchiveCommands, EchoSearchNeverCountsCharactersBeyondTheCollectedOnes) {
    // Stale buffer content.
    const auto buffer = EchoBytes("histor");
    // The sixth letter still lies in memory right behind the span. A search that ignored the
    // span's size would see "histor" and return 1.
    EXPECT_EQ(FindCommandEcho(std::span(buffer).first(5), ClearCommand()), 0);
}

} // namespace
} // namespace skz
