/*
 * Checks that archive lines are read back into the values they were written from, and that damaged
 * ones are refused. Most lines come from ConvDataArch, the code that writes them, and Expected
 * works out the wanted result from the same registers without the parser. So a change of the line
 * format has to be made in the writer and the parser together. Further tests vary blanks, numbers
 * and dates within one line, and the last ones split whole texts into records and skipped lines.
 */
#include "proto/archive/ArchiveLineParser.h"

#include "RowName.h"
#include "proto/archive/ArchiveRecord.h"
#include "proto/archive/ConvDataArch.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace skz {
namespace {

// The lists stop at the state register; the rest of the record is filled with zeros up to its full
// length.
std::vector<std::int32_t> Record(std::vector<std::int32_t> first) {
    first.resize(ARCH_RECORD_REGISTERS, 0);
    return first;
}

std::string FileText(const std::vector<std::int32_t>& record, std::string_view separator) {
    std::string Str;
    std::string Msg;
    // The decoding fills two texts; the first is the archive line and the second is dropped here.
    ConvDataArch(record, separator, Str, Msg);
    return Str;
}

int FromBcd(std::int32_t bcd) {
    // 0x25 gives 2 * 10 + 5 = 25. This holds for decimal digits only: 0x1F would give 25 as well,
    // so the test records must have valid BCD dates.
    return (bcd >> 4) * 10 + (bcd & 0xF);
}

// What the parser must give back for a record with valid BCD date fields.
ArchiveLine Expected(const std::vector<std::int32_t>& record, ArchState state) {
    ArchiveLine line;
    line.day = FromBcd(record[DAY]);
    line.month = FromBcd(record[MONTH]);
    line.hours = FromBcd(record[HOURS]);
    line.minutes = FromBcd(record[MINUTES]);
    line.seconds = FromBcd(record[SECONDS]);
    line.outputVoltage = record[OUTPUT_VOLTAGE];
    line.outputCurrent = record[OUTPUT_CURRENT];
    line.potential = record[POTENTIAL];
    // The state comes from the caller, and the record's own state register is not looked at. A
    // test can thus pair kExample with another state.
    line.state = state;
    line.battery = record[BATTERY];
    line.mains = record[MAINS];
    // The cast comes before the multiplication because 65535 * 65536 does not fit in 32 bits.
    line.energy = static_cast<std::int64_t>(record[ENERGY_HIGH]) * 65536 + record[ENERGY_LOW];
    return line;
}

// After the date and time come battery 12,60 V, mains 220,00 V, the high and low energy words (0
// and 12345, so 123,45), one unused 0, output 48,00 V and 12,50 A, potential 1,20 V and the state.
const std::vector<std::int32_t> kExample =
    Record({0x25, 0x12, 0x14, 0x30, 0x05, 1260, 22000, 0, 12345, 0, 4800, 1250, 120, 0xF000});

TEST(ParseArchiveLine, ReadsBackEveryLineTheDecodingWrites) {
    struct Case {
        std::vector<std::int32_t> record;
        ArchState state;
    };
    // The third record has both energy words at 65535, which makes 4294967295, and the last has 1
    // * 65536 + 34464 = 100000. 0xF123 means On as 0xF000 does, and 0x0130 and 0xD000 are both
    // Off. 29.02 must be accepted, since the line has no year to check it against.
    const std::vector<Case> cases = {
        {kExample, ArchState::On},
        {Record({0x01, 0x01, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0xE000}), ArchState::Alarm},
        {Record({0x31, 0x01, 0x23, 0x59, 0x59, 65535, 65535, 65535, 65535, 0, 65535, 65535, 65535,
                 0x0130}),
         ArchState::Off},
        {Record({0x29, 0x02, 0x09, 0x05, 0x07, 1187, 5, 1, 0, 0, 3, 10, 99, 0xF123}),
         ArchState::On},
        {Record({0x30, 0x11, 0x10, 0x00, 0x01, 1250, 0, 1, 34464, 0, 0, 0, 55, 0xD000}),
         ArchState::Off},
    };
    for (const auto& [record, state] : cases) {
        for (const std::string_view separator : {",", "."}) {
            const std::string line = FileText(record, separator);
            const auto parsed = ParseArchiveLine(line);
            ASSERT_TRUE(parsed.has_value()) << line;
            EXPECT_EQ(*parsed, Expected(record, state)) << line;
        }
    }
}

TEST(ParseArchiveLine, TheArchiveFileExampleWithItsDoubleBlanks) {
    const auto parsed = ParseArchiveLine(
        "Дата-25.12-14:30:05  Напряжение = 48,00 V Ток = 12,50 А Защ.потенциал = 1,20 V "
        "Авария  Аккумул. = 12,60 V  Сеть = 220,00 V  Счетчик. = 123,45 кВт*ч ");
    ASSERT_TRUE(parsed.has_value());
    // The text says "Авария", so Alarm is expected although kExample holds the register value for
    // On.
    EXPECT_EQ(*parsed, Expected(kExample, ArchState::Alarm));
}

struct BlankVariant {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    std::string (*of)(const std::string& line);
};

class BlankVariants : public testing::TestWithParam<BlankVariant> {};

TEST_P(BlankVariants, ReadAsTheLineItself) {
    const auto parsed = ParseArchiveLine(GetParam().of(FileText(kExample, ",")));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, Expected(kExample, ArchState::On));
}

INSTANTIATE_TEST_SUITE_P(
    ParseArchiveLine, BlankVariants,
    testing::Values(BlankVariant{"last blank trimmed",
                                 [](const std::string& line) {
                                     std::string trimmed = line;
                                     // The written line ends with a blank, and that is what is
                                     // removed. Without it this would cut the last letter, which
                                     // takes two bytes in UTF-8.
                                     trimmed.pop_back();
                                     return trimmed;
                                 }},
                    BlankVariant{"double blanks made single",
                                 [](const std::string& line) {
                                     std::string single;
                                     for (const char character : line) {
                                         // A blank is kept only if the character kept before it is
                                         // not one, so "a  b" becomes "a b". The check for empty
                                         // protects back() on the first character.
                                         if (character != ' ' || single.empty() ||
                                             single.back() != ' ') {
                                             single += character;
                                         }
                                     }
                                     return single;
                                 }},
                    BlankVariant{"blanks made tabs",
                                 [](const std::string& line) {
                                     std::string tabs = line;
                                     for (char& character : tabs) {
                                         character = character == ' ' ? '\t' : character;
                                     }
                                     return tabs;
                                 }},
                    BlankVariant{"blanks around",
                                 [](const std::string& line) { return "   " + line + "   "; }}),
    test::RowName{});

struct NumberCase {
    const char* name;
    std::string number;
    // No value means that the whole line must be refused.
    std::optional<std::int64_t> hundredths;
};

class LineNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(LineNumber, TakesACommaOrADotAndAtMostTwoDecimals) {
    const auto& [name, number, hundredths] = GetParam();
    // The other numbers are plain and valid, so a refusal can only come from the one under test.
    std::string line = "Дата-25.12-14:30:05 Напряжение = " + number +
                       " V Ток = 1 А Защ.потенциал = 1 V Включено Аккумул. = 1 V Сеть = "
                       "1 V Счетчик. = 1 кВт*ч";
    const auto parsed = ParseArchiveLine(line);
    ASSERT_EQ(parsed.has_value(), hundredths.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->outputVoltage, *hundredths);
    }
}

// Values are in hundredths, so a missing decimal counts as zero: "48,5" is 4850 and "48" is 4800.
// A separator needs digits on both sides, and digits from other scripts are refused.
INSTANTIATE_TEST_SUITE_P(ParseArchiveLine, LineNumber,
                         testing::ValuesIn(std::vector<NumberCase>{
                             {"comma", "48,00", 4800},
                             {"dot", "48.00", 4800},
                             {"one decimal", "48,5", 4850},
                             {"whole", "48", 4800},
                             {"below one", "0,07", 7},
                             {"negative", "-1,20", -120},
                             {"leading zeros", "007.10", 710},
                             {"three decimals", "48,000", {}},
                             {"separator last", "48,", {}},
                             {"separator first", ",5", {}},
                             {"two dots", "48.0.0", {}},
                             {"two commas", "48,0,0", {}},
                             {"plus sign", "+1,00", {}},
                             {"two minus signs", "--1", {}},
                             {"grouping blank", "1 234,00", {}},
                             {"exponent", "4e2", {}},
                             {"empty", "", {}},
                             {"sign after the separator", "48,-1", {}},
                             {"Arabic-Indic digits", "١٢", {}},
                             {"Arabic decimal separator", "12٫50", {}},
                         }),
                         test::RowName{});

TEST(ParseArchiveLine, RefusesDamagedLines) {
    const std::string good = FileText(kExample, ",");
    const auto replaced = [&good](std::string_view from, std::string_view to) {
        std::string damaged = good;
        // The first match is replaced. If a pattern no longer occurs in the line, replace throws
        // and the test fails, so a changed format can't leave an undamaged line unnoticed in the
        // list.
        damaged.replace(damaged.find(from), from.size(), to);
        return damaged;
    };
    // Dates are checked against the length of the month: 31.04 and 30.02 fail. Two entries swap a
    // Cyrillic letter for the Latin one that looks the same, so the bytes must match and not just
    // the look. Text after a full record is refused too, even if it is a second valid record.
    const std::vector<std::string> damaged = {
        "",
        "Finish.",
        "14:30:05 48,00 V, 12,50 A, 1,20 V, Вкл.",
        good + "x",
        good + " 1",
        good + good,
        replaced("Дата-", "Дата "),
        replaced("25.12", "31.04"),
        replaced("25.12", "30.02"),
        replaced("25.12", "00.12"),
        replaced("25.12", "25.13"),
        replaced("25.12", "25.00"),
        replaced("25.12", "125.12"),
        replaced("14:30:05", "24:00:00"),
        replaced("14:30:05", "14:60:05"),
        replaced("14:30:05", "0A:30:05"),
        replaced("14:30:05", "14:30"),
        replaced("14:30:05", "14:30:05:00"),
        replaced("Ток", "Tок"),
        replaced(" А ", " A "),
        replaced("Включено", "Вкл."),
        replaced("Включено", "Авария Включено"),
        replaced("Сеть = 220,00", "Сеть 220,00"),
        replaced("Сеть = 220,00", "Сеть = 220,00 V Сеть = 220,00"),
        replaced("кВт*ч", "кВтч"),
        replaced("Аккумул.", "Аккумул"),
    };
    for (const std::string& line : damaged) {
        EXPECT_FALSE(ParseArchiveLine(line).has_value()) << line;
    }
}

TEST(ParseArchiveLine, RefusesEveryTruncationOfARealLine) {
    const std::string line = FileText(kExample, ",");
    // The end of the unit, without the trailing blank: a line cut exactly there is complete, so
    // the loop stops one byte short of it.
    const std::size_t complete = line.rfind("кВт*ч") + std::string_view("кВт*ч").size();
    // The lengths count bytes, so some cuts fall inside a Cyrillic letter; those must be refused
    // as well.
    for (std::size_t length = 0; length < complete; ++length) {
        EXPECT_FALSE(ParseArchiveLine(std::string_view(line).substr(0, length)).has_value())
            << length;
    }
}

struct TextCase {
    const char* name;
    std::string text;
    std::size_t records;
    // Counts lines that hold something but are no record; blank lines are left out.
    std::size_t skipped;
};

std::string OnLine() {
    return FileText(kExample, ",");
}

std::string AlarmLine() {
    auto alarmRecord = kExample;
    // The state is the one register that differs from OnLine(). The dot as separator makes the
    // texts below mix both styles.
    alarmRecord[STATE] = 0xE000;
    return FileText(alarmRecord, ".");
}

std::vector<TextCase> TextCases() {
    const std::string on = OnLine();
    const std::string alarm = AlarmLine();
    const std::string bom = "\xEF\xBB\xBF";
    // A byte order mark is accepted at the very start and spoils a later line. Among the lines
    // that are not records, "Finish.", "мусор" and the 40-byte stump make 3 skipped, and the blank
    // one does not count. A lone CR leaves two records on one line, which is then skipped as a
    // whole. The NUL string is given its length, as it would otherwise end at its first character.
    return {
        {"empty", "", 0, 0},
        {"blank lines", "\r\n\r\n  \t\r\n", 0, 0},
        {"two lines", on + "\r\n" + alarm + "\r\n", 2, 0},
        {"LF line ends and no last one", on + "\n" + alarm, 2, 0},
        {"byte order mark ahead", bom + on + "\r\n", 1, 0},
        {"byte order mark on the second line", on + "\r\n" + bom + on + "\r\n", 1, 1},
        {"lines that are not records",
         "Finish.\r\n" + on + "\r\n\r\nмусор\r\n" + alarm + "\r\n" + on.substr(0, 40), 2, 3},
        {"CR alone ends no line", on + "\r" + alarm + "\r\n", 0, 1},
        {"NUL characters", std::string("\0\0\0", 3) + "\r\n" + on + "\r\n", 1, 1},
    };
}

class ArchiveTextLines : public testing::TestWithParam<TextCase> {};

TEST_P(ArchiveTextLines, SplitsLinesAndCountsTheOnesThatAreNotRecords) {
    const ArchiveText parsed = ParseArchiveText(GetParam().text);
    EXPECT_EQ(parsed.records.size(), GetParam().records);
    EXPECT_EQ(parsed.skipped, GetParam().skipped);
}

INSTANTIATE_TEST_SUITE_P(ParseArchiveText, ArchiveTextLines, testing::ValuesIn(TextCases()),
                         test::RowName{});

TEST(ParseArchiveText, KeepsTheRecordsInTheirOrder) {
    const std::string on = OnLine();
    const std::string alarm = AlarmLine();
    // Alarm goes first and the two records differ in their state, so the state alone tells which
    // one is where.
    const ArchiveText ordered = ParseArchiveText(alarm + "\r\n" + on + "\r\n");
    ASSERT_EQ(ordered.records.size(), 2u);
    EXPECT_EQ(ordered.records[0].state, ArchState::Alarm);
    EXPECT_EQ(ordered.records[1].state, ArchState::On);
}

} // namespace
} // namespace skz
