#pragma once

// How the station's raw 16-bit registers become the figures and texts the windows show,
// and how values typed or taken from the PC are packed into registers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skz {

// The status word the station reports when it has lost its own link.
inline constexpr std::uint16_t NO_LINK_STATUS = 0xE00C;

struct StatusTexts {
    std::optional<std::string> statusOut; // none: the control keeps its text
    std::string statMode;
    std::string modeCntrl;
    std::optional<std::int32_t> modeCntrVar; // none: keep the current mode
};

// Status word (register 1): bits 12..15 the state, bit 8 the control place, bits 4..7 the
// stabilisation mode (1 voltage, 2 current, 3 potential).
StatusTexts DecodeStatusWord(std::uint16_t status);

// Potential sign rule: a raw value whose top four bits are all set stands for raw - 65536.
std::int32_t ApplyPotentialSign(std::int32_t raw);

// Energy: a 32-bit count of hundredths of a kWh in two registers.
std::uint32_t EnergyCount(std::int32_t low, std::int32_t high);
// The live window's form: the count, unsigned, in kWh with two decimals.
std::string FormatEnergy(std::int32_t low, std::int32_t high, std::string_view decimalSeparator);
// The settings window's form: the count as a signed 32-bit value, divided by 100 toward
// zero.
std::int32_t EnergyWholeKwh(std::int32_t low, std::int32_t high);
struct EnergyWords {
    std::int32_t low;
    std::int32_t high;
};
// A count of hundredths of a kWh as the two registers take it: its low 16 bits, then its
// high 16 bits.
EnergyWords SplitEnergy(std::int32_t count);
// The largest counter the settings window writes, in kWh: its count of hundredths still
// reads back as the positive signed 32-bit value that the window shows.
inline constexpr double MAX_TYPED_KWH = 21474836;
// A counter typed in kWh, the unit the settings window shows it in, as the count written:
// hundredths of a kWh, rounded to the nearest; none outside 0..MAX_TYPED_KWH.
std::optional<std::int32_t> TypedKwhCount(double kwh);

// Set-point (register 5) in the stabilisation mode `modeCntrVar`.
inline constexpr std::int32_t POTENTIAL_MODE = 3;
struct SetPoint {
    std::int32_t taskValue;          // sent as its low 16 bits
    std::optional<double> limitedTo; // the field's new value when the limit applied
};
// Potential stabilisation: 0 to 5.0 V, sent as value * 200; every other mode: 0 to 100.0,
// sent as value * 10. A value below 0 (or not a number) is set to 0. The fraction is dropped
// toward zero, after allowing for the rounding of the steps, so that a value with two
// decimals goes out exactly (2.30 V as 460).
SetPoint ScaleSetPoint(double fieldValue, std::int32_t modeCntrVar);
// The set-point a slider position (0..50) stands for.
double SliderSetPoint(std::int32_t position, std::int32_t modeCntrVar);

// Clock (register 62) and date (register 63): two two-digit numbers as four packed
// decimal digits, 14:05 -> 0x1405, 7 March -> 0x0703.
std::int32_t PackClock(std::int32_t hour, std::int32_t minute);
std::int32_t PackDate(std::int32_t day, std::int32_t month);
// A clock or date register read back: its two bytes as two-digit hexadecimal numbers, as the
// archive shows its packed fields (0x1405 with ':' -> "14:05", 0x0703 with '.' -> "07.03").
std::string UnpackDecimalPair(std::int32_t word, char separator);

// Alarm phone numbers: ten digits in three registers, 0123456789 -> 0x3801, 0x2345, 0x6789.
// None unless the text is exactly ten characters, each a digit 0..9.
std::optional<std::array<std::int32_t, 3>> PackPhone(std::string_view digits);
// Ten characters, each nibble as the character 0x30 + nibble; the high byte of the first
// register is not looked at.
std::string UnpackPhone(std::int32_t first, std::int32_t second, std::int32_t third);

} // namespace skz
