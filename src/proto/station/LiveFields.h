#pragma once

// The live values shown as figures, by the live window in its edits and by skzctl: which
// registers feed each, and how their raw words become the figure.

#include "proto/modbus/ModBusDef.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skz {

enum class LiveValue {
    OutputVoltage,
    OutputCurrent,
    Potential,
    PotentialMean,
    PotentialMax,
    PotentialMin,
    Mains,
    Battery,
    Energy,
    Temperature,
};

enum class LiveConversion {
    Hundredths,      // hundredths, unsigned
    SignedPotential, // the potential sign rule, then hundredths
    Energy,          // the counter from its low and high register, in kWh with two decimals
};

struct LiveField {
    LiveValue value;
    std::int32_t reg;   // the first register
    std::int32_t count; // the registers it takes from there
    LiveConversion conversion;
};

inline constexpr std::array<LiveField, 10> LIVE_FIELDS = {{
    {LiveValue::OutputVoltage, ModBusDef::MODUL_1_VOLTAG, 1, LiveConversion::Hundredths},
    {LiveValue::OutputCurrent, ModBusDef::MODUL_1_CURRENT, 1, LiveConversion::Hundredths},
    {LiveValue::Potential, ModBusDef::MODUL_1_PROTECION, 1, LiveConversion::SignedPotential},
    {LiveValue::PotentialMean, ModBusDef::MEAN_POTENCIAL, 1, LiveConversion::Hundredths},
    {LiveValue::PotentialMax, ModBusDef::MAX_POTENCIAL, 1, LiveConversion::Hundredths},
    {LiveValue::PotentialMin, ModBusDef::MIN_POTENCIAL, 1, LiveConversion::Hundredths},
    {LiveValue::Mains, ModBusDef::POWER_VOLTAG, 1, LiveConversion::Hundredths},
    {LiveValue::Battery, ModBusDef::ACCUM_VOLTAG, 1, LiveConversion::Hundredths},
    {LiveValue::Energy, ModBusDef::PWR_COUNT_L, 2, LiveConversion::Energy},
    {LiveValue::Temperature, ModBusDef::TEMPERATURE_REG, 1, LiveConversion::Hundredths},
}};

const LiveField& LiveFieldOf(LiveValue value);

// The field's figure from its registers' words, `count` of them from `reg`.
std::string LiveFieldText(const LiveField& field, std::span<const std::int32_t> words,
                          std::string_view decimalSeparator);

// The field's words within a block of registers read from `firstRegister`; none when the
// block does not hold them all.
std::optional<std::span<const std::int32_t>>
FieldWords(const LiveField& field, std::int32_t firstRegister, std::span<const std::int32_t> block);

} // namespace skz
