/*
 * Turns register words into texts and figures and packs entered values back into words, using
 * masks, shifts and one decimal digit per nibble. No function keeps state, so calls may come in
 * any order. The mode number found in the status word is what the set-point functions take to
 * choose their scale.
 */
#include "proto/station/RegisterMap.h"

#include "proto/text/Decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace skz {

namespace {

constexpr std::int32_t PHONE_PREFIX = 0x38;

std::int32_t PackDecimalPair(std::int32_t high, std::int32_t low) {
    // Both numbers must lie in 0..99 so that each digit fits its nibble: 23 and 59 give 0x2359.
    return ((high / 10) << 12) | ((high % 10) << 8) | ((low / 10) << 4) | (low % 10);
}

// The fraction dropped toward zero; values outside the 32-bit range are held at its ends.
std::int32_t TruncateToInt32(double value) {
    // Clamping does not remove NaN, and casting it to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, lowest, highest)));
}

// The steps value * 100 / 5 * 10 land just below a whole number for some two-decimal values
// (2.30 gives 459.99999999999994); this much is added before the fraction is dropped.
constexpr double SET_POINT_ROUNDING = 1e-6;

} // namespace

StatusTexts DecodeStatusWord(std::uint16_t status) {
    // This test must come before the switch: the top four bits of 0xE00C are 0xE and would show as
    // the alarm state.
    if (status == NO_LINK_STATUS) {
        return {"Нет связи", "Сосотояние", "Режим", std::nullopt};
    }
    StatusTexts texts;
    switch (status >> 12) {
    case 0xF:
        texts.statusOut = "Вкл.";
        break;
    case 0xE:
        texts.statusOut = "Авария.";
        break;
    default:
        break;
    }
    texts.statMode = (status & 0x0100) != 0 ? "Дист.упр." : "Мест.упр.";
    switch ((status >> 4) & 0xF) {
    case 2:
        texts.modeCntrVar = 2;
        texts.modeCntrl = "Стаб.Тока";
        break;
    case 3:
        texts.modeCntrVar = 3;
        texts.modeCntrl = "Стаб.Э-С";
        break;
    default:
        texts.modeCntrVar = 1;
        texts.modeCntrl = "Стаб.Напр.";
        break;
    }
    return texts;
}

std::int32_t ApplyPotentialSign(std::int32_t raw) {
    // 0xFFFE becomes -2 and 0xF000 becomes -4096, while 0xEFFF stays 61439.
    return (raw & 0xF000) == 0xF000 ? raw - 65536 : raw;
}

std::uint32_t EnergyCount(std::int32_t low, std::int32_t high) {
    // The mask keeps a negative low word's sign bits out of the upper half. High 1 and low 34464
    // give 65536 + 34464 = 100000, or 1000.00 kWh.
    return (static_cast<std::uint32_t>(high) << 16) + (static_cast<std::uint32_t>(low) & 0xFFFFu);
}

std::string FormatEnergy(std::int32_t low, std::int32_t high, std::string_view decimalSeparator) {
    return FormatHundredths(EnergyCount(low, high), decimalSeparator);
}

std::int32_t EnergyWholeKwh(std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>(EnergyCount(low, high)) / 100;
}

EnergyWords SplitEnergy(std::int32_t count) {
    // The unsigned shift brings in zeros, so both words lie in 0..0xFFFF even for a negative
    // count.
    const auto pattern = static_cast<std::uint32_t>(count);
    return {static_cast<std::int32_t>(pattern & 0xFFFFu), static_cast<std::int32_t>(pattern >> 16)};
}

std::optional<std::int32_t> TypedKwhCount(double kwh) {
    // Written as a negation, so that NaN is refused too.
    if (!(kwh >= 0.0 && kwh <= MAX_TYPED_KWH)) {
        return std::nullopt;
    }
    // The largest product, 2147483600, fits 32 bits. Rounding is needed because 0.29 * 100 gives
    // 28.999999999999996.
    return static_cast<std::int32_t>(std::llround(kwh * 100.0));
}

SetPoint ScaleSetPoint(double fieldValue, std::int32_t modeCntrVar) {
    SetPoint result{0, std::nullopt};
    double value = fieldValue;
    // Written as a negation, so that NaN is caught too.
    if (!(value >= 0.0)) {
        value = 0.0;
        result.limitedTo = value;
    }
    if (modeCntrVar == POTENTIAL_MODE) {
        if (value > 5.0) {
            value = 5.0;
            result.limitedTo = value;
        }
        value = value * 100 / 5;
        value = value * 10;
    } else {
        value = value * 10;
        if (value > 1000.0) {
            value = 1000.0;
            result.limitedTo = value / 10;
        }
    }
    // Either branch ends within 0..1000, and the small addition cannot lift a limited value to the
    // next whole number.
    result.taskValue = TruncateToInt32(value + SET_POINT_ROUNDING);
    return result;
}

double SliderSetPoint(std::int32_t position, std::int32_t modeCntrVar) {
    const double fullScale = modeCntrVar == POTENTIAL_MODE ? 5.0 : 100.0;
    return position * fullScale / 50;
}

std::int32_t PackClock(std::int32_t hour, std::int32_t minute) {
    return PackDecimalPair(hour, minute);
}

std::int32_t PackDate(std::int32_t day, std::int32_t month) {
    return PackDecimalPair(day, month);
}

std::string UnpackDecimalPair(std::int32_t word, char separator) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%c%02X", static_cast<unsigned>((word >> 8) & 0xFF),
                  separator, static_cast<unsigned>(word & 0xFF));
    return text;
}

std::optional<std::array<std::int32_t, 3>> PackPhone(std::string_view digits) {
    const bool valid = digits.size() == 10 && std::all_of(digits.begin(), digits.end(), [](char c) {
                           return c >= '0' && c <= '9';
                       });
    // The lambdas below index without a check and rely on this length test.
    if (!valid) {
        return std::nullopt;
    }
    const auto digit = [&](std::size_t i) { return digits[i] - '0'; };
    const auto four = [&](std::size_t i) {
        return (digit(i) << 12) | (digit(i + 1) << 8) | (digit(i + 2) << 4) | digit(i + 3);
    };
    return std::array<std::int32_t, 3>{(PHONE_PREFIX << 8) | (digit(0) << 4) | digit(1), four(2),
                                       four(6)};
}

std::string UnpackPhone(std::int32_t first, std::int32_t second, std::int32_t third) {
    std::string digits;
    // Reads nibbles from the highest down; taking two from the first word leaves out its 0x38
    // prefix. A nibble of 0xA would come out as ':'.
    const auto put = [&](std::int32_t word, int nibbles) {
        for (int shift = 4 * (nibbles - 1); shift >= 0; shift -= 4) {
            digits += static_cast<char>(0x30 + ((word >> shift) & 0xF));
        }
    };
    put(first, 2);
    put(second, 4);
    put(third, 4);
    return digits;
}

} // namespace skz
