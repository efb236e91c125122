#pragma once

// The layout of one archive record as the station streams it: 32 registers in one
// register answer frame.

#include <cstddef>
#include <cstdint>

namespace skz {

inline constexpr int ARCH_RECORD_REGISTERS = 32;

// The registers of a record that carry something; the rest are not looked at.
enum ArchRecordField : std::size_t {
    DAY = 0,     // BCD
    MONTH = 1,   // BCD
    HOURS = 2,   // BCD
    MINUTES = 3, // BCD
    SECONDS = 4, // BCD
    BATTERY = 5, // hundredths of a volt
    MAINS = 6,   // hundredths of a volt
    ENERGY_HIGH = 7,
    ENERGY_LOW = 8,
    OUTPUT_VOLTAGE = 10, // hundredths of a volt
    OUTPUT_CURRENT = 11, // hundredths of an ampere
    POTENTIAL = 12,      // hundredths of a volt
    STATE = 13,          // bits 12..15 give the state
};

// The state in the top four bits of the STATE register; any other value means off.
inline constexpr std::int32_t ARCH_STATE_MASK = 0xF000;
inline constexpr std::int32_t ARCH_STATE_ON = 0xF000;
inline constexpr std::int32_t ARCH_STATE_ALARM = 0xE000;

} // namespace skz
