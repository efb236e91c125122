#pragma once

// The measured quantities of an archive record that the viewer plots and exports.

#include "proto/archive/ArchiveLineParser.h"

#include <QString>
#include <array>
#include <cstdint>

namespace skz::graphic {

enum class Quantity { OutputVoltage, OutputCurrent, Potential, Battery, Mains, Energy };

inline constexpr std::size_t QUANTITY_COUNT = 6;
inline constexpr std::array<Quantity, QUANTITY_COUNT> QUANTITIES = {
    Quantity::OutputVoltage, Quantity::OutputCurrent, Quantity::Potential,
    Quantity::Battery,       Quantity::Mains,         Quantity::Energy,
};

constexpr std::size_t IndexOf(Quantity quantity) {
    return static_cast<std::size_t>(quantity);
}

// The record's value in hundredths of its unit.
std::int64_t HundredthsOf(const ArchiveLine& record, Quantity quantity);

// "Напряжение выхода"
QString QuantityName(Quantity quantity);
// "U вых": the short form of the hover read-out.
QString QuantityShortName(Quantity quantity);
// "В", "А", "кВт*ч"
QString QuantityUnit(Quantity quantity);

// "Включено", "Авария", "Отключено"
QString StateName(ArchState state);

} // namespace skz::graphic
