#include "proto/station/RegisterMap.h"

#include "proto/text/Decimal.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace skz {
namespace {

struct StatusCase {
    std::uint16_t status;
    std::optional<std::string> statusOut;
    std::string statMode;
    std::string modeCntrl;
    std::optional<std::int32_t> mode;
};

TEST(DecodeStatusWord, FollowsTheStatusTableRowByRow) {
    const std::vector<StatusCase> cases = {
        // The no-link word wins over its own top nibble 0xE and keeps the mode.
        {0xE00C, "Нет связи", "Сосотояние", "Режим", std::nullopt},
        {0xE000, "Авария.", "Мест.упр.", "Стаб.Напр.", 1},
        {0xF130, "Вкл.", "Дист.упр.", "Стаб.Э-С", 3},
        {0xF020, "Вкл.", "Мест.упр.", "Стаб.Тока", 2},
        {0x0100, std::nullopt, "Дист.упр.", "Стаб.Напр.", 1},
        {0xD040, std::nullopt, "Мест.упр.", "Стаб.Напр.", 1},
        {0xE10C, "Авария.", "Дист.упр.", "Стаб.Напр.", 1},
        {0xEFFF, "Авария.", "Дист.упр.", "Стаб.Напр.", 1},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << expected.status);
        const auto texts = DecodeStatusWord(expected.status);
        EXPECT_EQ(texts.statusOut, expected.statusOut);
        EXPECT_EQ(texts.statMode, expected.statMode);
        EXPECT_EQ(texts.modeCntrl, expected.modeCntrl);
        EXPECT_EQ(texts.modeCntrVar, expected.mode);
    }
}

TEST(Display, HundredthsAndThePotentialSignRule) {
    struct Case {
        std::int32_t raw;
        bool signRule;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {1234, false, "12,34"},    {0, false, "0,00"},       {0xFF88, true, "-1,20"},
        {0xFF88, false, "654,16"}, {0xEFFF, true, "614,39"}, {0xF000, true, "-40,96"},
        {0xF000, false, "614,40"}, {0xFFFF, true, "-0,01"},  {65535, false, "655,35"},
    };
    for (const auto& [raw, signRule, shown] : cases) {
        SCOPED_TRACE(testing::Message() << raw);
        const auto value = signRule ? ApplyPotentialSign(raw) : raw;
        EXPECT_EQ(FormatHundredths(value, ","), shown);
    }
    EXPECT_EQ(FormatHundredths(1234, "."), "12.34");
    EXPECT_EQ(FormatHundredths(-5, "\u066B"), "-0\u066B05"); // a separator of two bytes
}

TEST(Energy, LiveAndSettingsFormsAndTheTypedCounter) {
    EXPECT_EQ(EnergyCount(0x0010, 2), 131088u);
    EXPECT_EQ(FormatEnergy(0x0010, 2, ","), "1310,88");
    EXPECT_EQ(EnergyWholeKwh(0x0010, 2), 1310);
    EXPECT_EQ(FormatEnergy(0xFFFF, 0xFFFF, ","), "42949672,95"); // unsigned in the live window
    EXPECT_EQ(EnergyWholeKwh(0xFFFF, 0xFFFF), 0);                // signed -1 there
    EXPECT_EQ(EnergyWholeKwh(0xFF00, 0xFFFF), -2);               // -256 / 100 toward zero

    struct Case {
        std::int32_t typed;
        std::int32_t low;
        std::int32_t high;
        std::int32_t readBack;
    };
    for (const auto& [typed, low, high, readBack] :
         std::vector<Case>{{70000, 4464, 1, 700}, {-1, 0xFFFF, 0xFFFF, 0}, {1234, 1234, 0, 12}}) {
        SCOPED_TRACE(testing::Message() << typed);
        const auto words = SplitEnergy(typed);
        EXPECT_EQ(words.low, low);
        EXPECT_EQ(words.high, high);
        EXPECT_EQ(EnergyWholeKwh(words.low, words.high), readBack);
    }
    EXPECT_EQ(FormatEnergy(SplitEnergy(1234).low, SplitEnergy(1234).high, ","), "12,34");
}

TEST(DigitsValue, NeverAboveTheLargestEvenWhenThatIsASingleDigit) {
    struct Row {
        const char* text;
        std::uint64_t largest;
        std::optional<std::uint64_t> value;
    };
    const Row rows[] = {
        {"5", 5, 5},
        {"6", 5, std::nullopt},
        {"9", 0, std::nullopt},
        {"0", 0, 0},
        {"65535", 65535, 65535},
        {"65536", 65535, std::nullopt},
        {"007", 9, 7},
        {"", 9, std::nullopt},
        {"-1", 9, std::nullopt},
        {"18446744073709551615", UINT64_MAX, UINT64_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " up to " + std::to_string(row.largest));
        EXPECT_EQ(DigitsValue(row.text, row.largest), row.value);
    }
}

TEST(TypedNumber, EitherSeparatorAndNeverAThousandsSeparator) {
    struct Row {
        const char* name;
        const char* text;
        std::optional<double> value;
    };
    const Row rows[] = {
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TypedNumber(row.text), row.value);
    }
}

TEST(Energy, ACounterTypedInKwhIsWrittenInHundredths) {
    struct Row {
        const char* name;
        double kwh;
        std::optional<std::int32_t> count;
    };
    const Row rows[] = {
        {"the value shown", 700, 70000},       {"with decimals", 12.34, 1234},
        {"rounded to hundredths", 1.006, 101}, {"zero", 0, 0},
        {"largest", 21474836, 2147483600},     {"above the range", 21474836.01, std::nullopt},
        {"negative", -1, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TypedKwhCount(row.kwh), row.count);
    }
    // Retyping the value shown sets the counter it was read from, to the whole kWh.
    const auto count = TypedKwhCount(EnergyWholeKwh(4464, 1));
    ASSERT_TRUE(count);
    const auto words = SplitEnergy(*count);
    EXPECT_EQ(EnergyWholeKwh(words.low, words.high), 700);
}

TEST(SetPoint, ScaledAndLimitedByTheStabilisationMode) {
    struct Case {
        double field;
        std::int32_t mode;
        std::int32_t sent;
        std::optional<double> limitedTo;
    };
    const std::vector<Case> cases = {
        {7.5, 3, 1000, 5.0},
        {2.5, 3, 500, std::nullopt},
        {5.0, 3, 1000, std::nullopt},
        {150, 1, 1000, 100.0},
        {12.5, 1, 125, std::nullopt},
        {12.5, 0, 125, std::nullopt},
        {100, 2, 1000, std::nullopt},
        {0.99, 1, 9, std::nullopt},
        {2.30, 3, 460, std::nullopt},
        {4.10, 3, 820, std::nullopt},
        {4.60, 3, 920, std::nullopt},
        {2.3049, 3, 460, std::nullopt}, // a real fraction still drops
        {-1, 1, 0, 0.0},
        {-1, 3, 0, 0.0},
        {-0.001, 3, 0, 0.0},
        {-1e300, 1, 0, 0.0},
        {std::nan(""), 3, 0, 0.0},
        {0, 3, 0, std::nullopt},
    };
    for (const auto& [field, mode, sent, limitedTo] : cases) {
        SCOPED_TRACE(testing::Message() << field << " in mode " << mode);
        const auto point = ScaleSetPoint(field, mode);
        EXPECT_EQ(point.taskValue, sent);
        EXPECT_EQ(point.limitedTo, limitedTo);
    }
    EXPECT_EQ(FormatTwoDecimals(SliderSetPoint(25, 1), ","), "50,00");
    EXPECT_EQ(FormatTwoDecimals(SliderSetPoint(25, 0), ","), "50,00");
    EXPECT_EQ(FormatTwoDecimals(SliderSetPoint(25, 3), ","), "2,50");
    EXPECT_EQ(FormatTwoDecimals(SliderSetPoint(1, 3), ","), "0,10");
}

TEST(SetPoint, EveryTwoDecimalValueGoesOutExactly) {
    for (int hundredths = 0; hundredths <= 500; ++hundredths) {
        EXPECT_EQ(ScaleSetPoint(hundredths / 100.0, 3).taskValue, 2 * hundredths) << hundredths;
    }
    for (int hundredths = 0; hundredths <= 10000; hundredths += 10) {
        EXPECT_EQ(ScaleSetPoint(hundredths / 100.0, 1).taskValue, hundredths / 10) << hundredths;
    }
    for (int position = 0; position <= 50; ++position) {
        EXPECT_EQ(ScaleSetPoint(SliderSetPoint(position, 3), 3).taskValue, 20 * position);
        EXPECT_EQ(ScaleSetPoint(SliderSetPoint(position, 1), 1).taskValue, 20 * position);
    }
}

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

TEST(Phone, PackedOnlyWhenTenDigitsAndUnpackedNibbleByNibble) {
    const auto packed = PackPhone("0123456789");
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(*packed, (std::array<std::int32_t, 3>{0x3801, 0x2345, 0x6789}));
    for (const char* refused : {"012345678", "01234567890", "01234a6789", "", "012345678 ",
                                "+380123456", "０123456789"}) {
        EXPECT_FALSE(PackPhone(refused).has_value()) << refused;
    }
    EXPECT_EQ(UnpackPhone(0x3801, 0x2345, 0x6789), "0123456789");
    EXPECT_EQ(UnpackPhone(0x3801, 0x2A45, 0x6789), "012:456789");
    EXPECT_EQ(UnpackPhone(0xFF01, 0xBCDE, 0xF000), "01;<=>?000"); // high byte not looked at
}

} // namespace
} // namespace skz
