/*
 * Pins down how register words and typed values are converted into each other, mostly with tables
 * in which a row holds an input and its exact result. The status word becomes texts and a mode,
 * pairs of 16-bit words become energy counters, and clock, date and phone become packed digits.
 * Where a conversion exists in both directions, tests feed the result of one into the other.
 * Scaling and rounding are checked to the last unit, since the results are whole numbers.
 */
#include "proto/station/RegisterMap.h"

#include "RowName.h"
#include "proto/text/Decimal.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace skz {
namespace {

// An empty statusOut means the word carries no state text, and an empty mode means it gives no
// stabilisation mode.
struct StatusCase {
    const char* name;
    std::uint16_t status;
    std::optional<std::string> statusOut;
    std::string statMode;
    std::string modeCntrl;
    std::optional<std::int32_t> mode;
};

class StatusWord : public testing::TestWithParam<StatusCase> {};

// The top nibble gives the state: E is an alarm, F is on, and 0 or D give none. In the rows other
// than E00C, a second nibble of 0 means local and 1 or F means remote control. The third nibble
// gives the mode: 2 and 3 stand for themselves, while 0, 4 and F fall back to 1. So 0xF130 reads
// as on, remote, mode 3.
TEST_P(StatusWord, FollowsTheStatusTable) {
    const auto& expected = GetParam();
    const auto texts = DecodeStatusWord(expected.status);
    EXPECT_EQ(texts.statusOut, expected.statusOut);
    EXPECT_EQ(texts.statMode, expected.statMode);
    EXPECT_EQ(texts.modeCntrl, expected.modeCntrl);
    EXPECT_EQ(texts.modeCntrVar, expected.mode);
}

// E10C differs from E00C in one bit and is an ordinary alarm, which shows that the no-link case
// needs the whole word to match and not just its low byte.
INSTANTIATE_TEST_SUITE_P(
    Words, StatusWord,
    testing::ValuesIn(std::vector<StatusCase>{
        // The no-link word wins over its own top nibble 0xE and keeps the mode.
        {"E00C no link", 0xE00C, "Нет связи", "Сосотояние", "Режим", std::nullopt},
        {"E000 alarm", 0xE000, "Авария.", "Мест.упр.", "Стаб.Напр.", 1},
        {"F130 on", 0xF130, "Вкл.", "Дист.упр.", "Стаб.Э-С", 3},
        {"F020 on", 0xF020, "Вкл.", "Мест.упр.", "Стаб.Тока", 2},
        {"0100 no state", 0x0100, std::nullopt, "Дист.упр.", "Стаб.Напр.", 1},
        {"D040 no state", 0xD040, std::nullopt, "Мест.упр.", "Стаб.Напр.", 1},
        {"E10C alarm", 0xE10C, "Авария.", "Дист.упр.", "Стаб.Напр.", 1},
        {"EFFF alarm", 0xEFFF, "Авария.", "Дист.упр.", "Стаб.Напр.", 1},
    }),
    test::RowName{});

struct HundredthsCase {
    const char* name;
    std::int32_t raw;
    bool signRule;
    std::string shown;
};

class HundredthsDisplay : public testing::TestWithParam<HundredthsCase> {};

// The sign rule takes effect from 0xF000 upwards, not from the usual 0x8000: 0xEFFF stays 61439
// and shows 614,39, while 0xF000 becomes 61440 - 65536 = -4096 and shows -40,96. FF88 gives 65416
// - 65536 = -120, shown as -1,20.
TEST_P(HundredthsDisplay, HundredthsAndThePotentialSignRule) {
    const auto& [name, raw, signRule, shown] = GetParam();
    const auto value = signRule ? ApplyPotentialSign(raw) : raw;
    EXPECT_EQ(FormatHundredths(value, ","), shown);
}

INSTANTIATE_TEST_SUITE_P(Values, HundredthsDisplay,
                         testing::ValuesIn(std::vector<HundredthsCase>{
                             {"1234", 1234, false, "12,34"},
                             {"0", 0, false, "0,00"},
                             {"FF88 signed", 0xFF88, true, "-1,20"},
                             {"FF88 unsigned", 0xFF88, false, "654,16"},
                             {"EFFF signed", 0xEFFF, true, "614,39"},
                             {"F000 signed", 0xF000, true, "-40,96"},
                             {"F000 unsigned", 0xF000, false, "614,40"},
                             {"FFFF signed", 0xFFFF, true, "-0,01"},
                             {"FFFF unsigned", 65535, false, "655,35"},
                         }),
                         test::RowName{});

TEST(Hundredths, TakeTheSeparatorGiven) {
    EXPECT_EQ(FormatHundredths(1234, "."), "12.34");
    // The whole part of -0.05 is 0, which has no sign of its own, so the minus must be written
    // separately. The 5 is padded to two digits.
    EXPECT_EQ(FormatHundredths(-5, "\u066B"), "-0\u066B05"); // a separator of two bytes
}

TEST(Energy, LiveAndSettingsForms) {
    // The low word comes first: 2 * 65536 + 16 = 131088 hundredths. Swapping the arguments would
    // still compile and give a different counter.
    EXPECT_EQ(EnergyCount(0x0010, 2), 131088u);
    EXPECT_EQ(FormatEnergy(0x0010, 2, ","), "1310,88");
    EXPECT_EQ(EnergyWholeKwh(0x0010, 2), 1310);
    EXPECT_EQ(FormatEnergy(0xFFFF, 0xFFFF, ","), "42949672,95"); // unsigned in the live window
    EXPECT_EQ(EnergyWholeKwh(0xFFFF, 0xFFFF), 0);                // signed -1 there
    EXPECT_EQ(EnergyWholeKwh(0xFF00, 0xFFFF), -2);               // -256 / 100 toward zero

    EXPECT_EQ(FormatEnergy(SplitEnergy(1234).low, SplitEnergy(1234).high, ","), "12,34");
}

struct TypedCounter {
    const char* name;
    std::int32_t typed;
    std::int32_t low;
    std::int32_t high;
    std::int32_t readBack;
};

// Covers both halves of the split and the way back. 70000 is 1 * 65536 + 4464, so the low word is
// 4464 and the high word 1, which read back as 700 whole kWh. For -1 both words are 0xFFFF, and -1
// / 100 cuts to 0.
class EnergySplit : public testing::TestWithParam<TypedCounter> {};

TEST_P(EnergySplit, TheTypedCounterInTwoWordsAndReadBack) {
    const auto& [name, typed, low, high, readBack] = GetParam();
    const auto words = SplitEnergy(typed);
    EXPECT_EQ(words.low, low);
    EXPECT_EQ(words.high, high);
    EXPECT_EQ(EnergyWholeKwh(words.low, words.high), readBack);
}

INSTANTIATE_TEST_SUITE_P(Counters, EnergySplit,
                         testing::Values(TypedCounter{"70000", 70000, 4464, 1, 700},
                                         TypedCounter{"minus 1", -1, 0xFFFF, 0xFFFF, 0},
                                         TypedCounter{"1234", 1234, 1234, 0, 12}),
                         test::RowName{});

struct DigitsRow {
    const char* name;
    const char* text;
    std::uint64_t largest;
    std::optional<std::uint64_t> value;
};

class DigitsValueOf : public testing::TestWithParam<DigitsRow> {};

// The limit has to hold without unsigned wrap-around. A check that subtracts the digit from the
// limit first would compute 5 - 6 for "6 up to 5", get a huge number and accept the 6. Leading
// zeros add nothing, so 007 passes with a limit of 9.
TEST_P(DigitsValueOf, NeverAboveTheLargestEvenWhenThatIsASingleDigit) {
    EXPECT_EQ(DigitsValue(GetParam().text, GetParam().largest), GetParam().value);
}

// The last row reaches the top of the 64-bit range, where one step too many in the multiplication
// would wrap around to a small value.
INSTANTIATE_TEST_SUITE_P(Texts, DigitsValueOf,
                         testing::ValuesIn(std::vector<DigitsRow>{
                             {"5 up to 5", "5", 5, 5},
                             {"6 up to 5", "6", 5, std::nullopt},
                             {"9 up to 0", "9", 0, std::nullopt},
                             {"0 up to 0", "0", 0, 0},
                             {"65535 up to 65535", "65535", 65535, 65535},
                             {"65536 up to 65535", "65536", 65535, std::nullopt},
                             {"007 up to 9", "007", 9, 7},
                             {"empty up to 9", "", 9, std::nullopt},
                             {"minus 1 up to 9", "-1", 9, std::nullopt},
                             {"largest 64 bits", "18446744073709551615", UINT64_MAX, UINT64_MAX},
                         }),
                         test::RowName{});

struct TypedNumberRow {
    const char* name;
    const char* text;
    std::optional<double> value;
};

class TypedNumberOf : public testing::TestWithParam<TypedNumberRow> {};

// Comma and dot both mark decimals, so 1,234 is a little over one and not a thousand, and a text
// with both is refused rather than guessed at. The comparison is exact, so the result must be the
// same double as the literal.
TEST_P(TypedNumberOf, EitherSeparatorAndNeverAThousandsSeparator) {
    EXPECT_EQ(TypedNumber(GetParam().text), GetParam().value);
}

// Exponents and infinity are refused although general number parsers such as strtod accept them. A
// sign may stand only in front, and at least one digit is needed, so a lone separator gives no
// value.
INSTANTIATE_TEST_SUITE_P(Texts, TypedNumberOf,
                         testing::ValuesIn(std::vector<TypedNumberRow>{
                             {"comma", "1,5", 1.5},
                             {"dot", "1.5", 1.5},
                             {"three decimals, not thousands", "1,234", 1.234},
                             {"whole", "700", 700.0},
                             {"negative", "-2,25", -2.25},
                             {"plus", "+3", 3.0},
                             {"separator first", ",5", 0.5},
                             {"separator last", "5.", 5.0},
                             {"blanks around", "  12,5 ", 12.5},
                             {"empty", "", std::nullopt},
                             {"blank", "  ", std::nullopt},
                             {"separator alone", ",", std::nullopt},
                             {"two separators", "1,234.5", std::nullopt},
                             {"grouping blank", "1 234", std::nullopt},
                             {"exponent", "1e3", std::nullopt},
                             {"letters", "abc", std::nullopt},
                             {"infinity", "inf", std::nullopt},
                             {"sign inside", "1-2", std::nullopt},
                         }),
                         test::RowName{});

struct KwhRow {
    const char* name;
    double kwh;
    std::optional<std::int32_t> count;
};

class TypedKwh : public testing::TestWithParam<KwhRow> {};

// The result is rounded, not cut: 1.006 kWh is 100.6 hundredths and becomes 101. The limit applies
// to the kWh: 21474836 gives 2147483600, which fits a signed 32-bit number, and 21474836.01 is
// already refused.
TEST_P(TypedKwh, ACounterTypedInKwhIsWrittenInHundredths) {
    EXPECT_EQ(TypedKwhCount(GetParam().kwh), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Counters, TypedKwh,
                         testing::ValuesIn(std::vector<KwhRow>{
                             {"the value shown", 700, 70000},
                             {"with decimals", 12.34, 1234},
                             {"rounded to hundredths", 1.006, 101},
                             {"zero", 0, 0},
                             {"largest", 21474836, 2147483600},
                             {"above the range", 21474836.01, std::nullopt},
                             {"negative", -1, std::nullopt},
                         }),
                         test::RowName{});

TEST(Energy, RetypingTheValueShownSetsTheCounterItWasReadFrom) {
    // To the whole kWh.
    const auto count = TypedKwhCount(EnergyWholeKwh(4464, 1));
    // Must end the test when there is no value, because the next line dereferences it.
    ASSERT_TRUE(count);
    const auto words = SplitEnergy(*count);
    EXPECT_EQ(EnergyWholeKwh(words.low, words.high), 700);
}

struct SetPointCase {
    const char* name;
    double field;
    std::int32_t mode;
    std::int32_t sent;
    // Set only when the field was changed to fit, and then holds the limit in the field's own
    // unit. A value exactly at a limit leaves it empty.
    std::optional<double> limitedTo;
};

class SetPointScale : public testing::TestWithParam<SetPointCase> {};

// Mode 3 multiplies by 200 and stops at 5.0; the other modes here multiply by 10 and stop at 100,
// so both reach 1000 at the top. The fraction is then cut: 0.99 * 10 = 9.9 is sent as 9.
TEST_P(SetPointScale, ScaledAndLimitedByTheStabilisationMode) {
    const auto& [name, field, mode, sent, limitedTo] = GetParam();
    const auto point = ScaleSetPoint(field, mode);
    EXPECT_EQ(point.taskValue, sent);
    EXPECT_EQ(point.limitedTo, limitedTo);
}

// 2.30 * 200 comes out just under 460 in binary floating point, and plain cutting would send 459;
// yet 2.3049, which is 460.98, must still give 460. Negative and not-a-number fields have to be
// caught before the conversion to an integer, which is undefined for values out of range. A plain
// "less than zero" test misses not-a-number, since every ordered comparison with it is false.
INSTANTIATE_TEST_SUITE_P(Fields, SetPointScale,
                         testing::ValuesIn(std::vector<SetPointCase>{
                             {"potential above its limit", 7.5, 3, 1000, 5.0},
                             {"potential 2.5", 2.5, 3, 500, std::nullopt},
                             {"potential at its limit", 5.0, 3, 1000, std::nullopt},
                             {"voltage above its limit", 150, 1, 1000, 100.0},
                             {"voltage 12.5", 12.5, 1, 125, std::nullopt},
                             {"mode 0 as voltage", 12.5, 0, 125, std::nullopt},
                             {"current at its limit", 100, 2, 1000, std::nullopt},
                             {"voltage 0.99", 0.99, 1, 9, std::nullopt},
                             {"potential 2.30", 2.30, 3, 460, std::nullopt},
                             {"potential 4.10", 4.10, 3, 820, std::nullopt},
                             {"potential 4.60", 4.60, 3, 920, std::nullopt},
                             {"a real fraction still drops", 2.3049, 3, 460, std::nullopt},
                             {"negative voltage", -1, 1, 0, 0.0},
                             {"negative potential", -1, 3, 0, 0.0},
                             {"slightly negative potential", -0.001, 3, 0, 0.0},
                             {"hugely negative voltage", -1e300, 1, 0, 0.0},
                             {"not a number", std::nan(""), 3, 0, 0.0},
                             {"zero potential", 0, 3, 0, std::nullopt},
                         }),
                         test::RowName{});

// One slider step is worth 2 units in modes 0 and 1 and 0.1 in mode 3, so position 25 shows 50,00
// or 2,50.
TEST(SetPoint, TheSliderInTheModesUnits) {
    EXPECT_EQ(FormatTwoDecimals(SliderSetPoint(25, 1), ","), "50,00");
    EXPECT_EQ(FormatTwoDecimals(SliderSetPoint(25, 0), ","), "50,00");
    EXPECT_EQ(FormatTwoDecimals(SliderSetPoint(25, 3), ","), "2,50");
    EXPECT_EQ(FormatTwoDecimals(SliderSetPoint(1, 3), ","), "0,10");
}

TEST(SetPoint, EveryTwoDecimalValueGoesOutExactly) {
    // Runs through the whole potential range in steps of 0.01, which is 2 sent units each.
    // Dividing by 100.0 keeps the fraction that an integer division would lose.
    for (int hundredths = 0; hundredths <= 500; ++hundredths) {
        EXPECT_EQ(ScaleSetPoint(hundredths / 100.0, 3).taskValue, 2 * hundredths) << hundredths;
    }
    // Steps by ten because one sent unit in this mode is 0.1; finer values would be cut and could
    // not match exactly.
    for (int hundredths = 0; hundredths <= 10000; hundredths += 10) {
        EXPECT_EQ(ScaleSetPoint(hundredths / 100.0, 1).taskValue, hundredths / 10) << hundredths;
    }
    // Position 50 is the top of the range in both modes, 5.0 or 100, so one position comes to 20
    // sent units either way and 50 * 20 = 1000.
    for (int position = 0; position <= 50; ++position) {
        EXPECT_EQ(ScaleSetPoint(SliderSetPoint(position, 3), 3).taskValue, 20 * position);
        EXPECT_EQ(ScaleSetPoint(SliderSetPoint(position, 1), 1).taskValue, 20 * position);
    }
}

// Each decimal digit takes one nibble, so the hexadecimal form reads like the time or date: 14 and
// 5 give 0x1405, where plain binary bytes would give 0x0E05. The first argument goes into the high
// byte.
TEST(ClockAndDate, PackedDecimal) {
    EXPECT_EQ(PackClock(14, 5), 0x1405);
    EXPECT_EQ(PackClock(9, 5), 0x0905);
    EXPECT_EQ(PackClock(0, 0), 0x0000);
    EXPECT_EQ(PackClock(23, 59), 0x2359);
    EXPECT_EQ(PackDate(7, 3), 0x0703);
    EXPECT_EQ(PackDate(31, 12), 0x3112);
}

TEST(ClockAndDate, ReadBackAsTwoTwoDigitNumbers) {
    EXPECT_EQ(UnpackDecimalPair(0x1405, ':'), "14:05");
    EXPECT_EQ(UnpackDecimalPair(PackClock(9, 5), ':'), "09:05");
    EXPECT_EQ(UnpackDecimalPair(PackDate(7, 3), '.'), "07.03");
    // Digits that are not decimal show as they stand, and only the low 16 bits count.
    EXPECT_EQ(UnpackDecimalPair(0x1A0F, ':'), "1A:0F");
    EXPECT_EQ(UnpackDecimalPair(0x7FFF2359, ':'), "23:59");
}

// Ten digits fill two and a half words: the first word has 0x38 in its high byte and the first two
// digits below, and the next two hold four digits each. So 0123456789 becomes 0x3801, 0x2345,
// 0x6789.
TEST(Phone, PackedOnlyWhenTenDigitsAndUnpackedNibbleByNibble) {
    const auto packed = PackPhone("0123456789");
    // Stops the test if packing was refused, since the value is dereferenced next.
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(*packed, (std::array<std::int32_t, 3>{0x3801, 0x2345, 0x6789}));
    // Nothing is trimmed or repaired: a trailing blank or a leading plus is a refusal. The last
    // entry begins with a full-width zero, which looks like a digit but takes several bytes in
    // UTF-8.
    for (const char* refused : {"012345678", "01234567890", "01234a6789", "", "012345678 ",
                                "+380123456", "０123456789"}) {
        EXPECT_FALSE(PackPhone(refused).has_value()) << refused;
    }
    EXPECT_EQ(UnpackPhone(0x3801, 0x2345, 0x6789), "0123456789");
    // A nibble is added to the character '0' without a range check, so A becomes the character
    // after '9', a colon. Unpacking thus returns ten characters even for words that hold no valid
    // number.
    EXPECT_EQ(UnpackPhone(0x3801, 0x2A45, 0x6789), "012:456789");
    EXPECT_EQ(UnpackPhone(0xFF01, 0xBCDE, 0xF000), "01;<=>?000"); // high byte not looked at
}

} // namespace
} // namespace skz
