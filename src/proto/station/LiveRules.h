#pragma once

// The live window's rules, without the window: one polling tick (two block reads and what
// each outcome means) and the reference-electrode alarm with its mode gate.

#include "proto/station/MainsLoss.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace skz {

// Registers read by each block read of a polling tick.
inline constexpr std::int32_t POLL_COUNT = 5;

// One block read of function 3 into `values`: 1 valid, 0 rejected, -1 no answer.
using BlockRead =
    std::function<std::int32_t(std::int32_t firstRegister, std::span<std::int32_t> values)>;

// Registers 1..5: status word, voltage, current, potential, set-point.
struct ModuleBlock {
    std::optional<std::array<std::int32_t, POLL_COUNT>> values; // none when the read failed
    // What the tick appends to its log line.
    std::string_view Log() const { return values ? " Online OK " : " Problem "; }
};

// Registers 31..35: mains, battery, energy low and high, door.
struct PowerBlock {
    std::optional<std::array<std::int32_t, POLL_COUNT>> values; // none when the read failed
    std::string_view Log() const { return values ? " Power OK " : " Power Error "; }
    // The mains alarm; false when the read failed.
    bool MainsLow() const;
    // The door; false when the read failed.
    bool DoorOpen() const;
};

// The two block reads of a polling tick, in this order; the second goes out whatever the
// first gave.
ModuleBlock ReadModuleBlock(const BlockRead& read);
PowerBlock ReadPowerBlock(const BlockRead& read);

// Whether the reference-electrode check applies to a status word read: the station has its
// link and stabilises the potential.
bool ElectrodeCheckApplies(std::int32_t statusWord, std::int32_t modeCntrVar);

// The values the reference-electrode rule looks at, in the order it looks at them.
enum class ElectrodeInput { Voltage, Current, Potential };
// A value as the window has it; none when it is not a number (the rule stops there).
using ElectrodeValue = std::function<std::optional<double>(ElectrodeInput)>;
// The station drives voltage and current but sees no potential: judged in the order of
// ElectrodeInput, up to the first value that rules it out. None when a value looked at is
// not a number.
std::optional<bool> ReferenceElectrodeFailed(const ElectrodeValue& value);

} // namespace skz
