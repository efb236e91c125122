#pragma once

// The station's measurement archive: a number of records, each 32 registers, made up from
// the seed so that the same seed always gives the same archive.

#include <array>
#include <cstddef>
#include <cstdint>

namespace skz::sim {

inline constexpr std::int32_t RECORD_REGISTERS = 32;
using ArchiveRecord = std::array<std::uint16_t, RECORD_REGISTERS>;

// Record element meanings.
enum RecordElement : std::size_t {
    DAY = 0,
    MONTH = 1,
    HOURS = 2,
    MINUTES = 3,
    SECONDS = 4,
    BATTERY = 5,
    MAINS = 6,
    ENERGY_HIGH = 7,
    ENERGY_LOW = 8,
    OUTPUT_VOLTAGE = 10,
    OUTPUT_CURRENT = 11,
    POTENTIAL = 12,
    STATE = 13,
};

// The top four bits of the state word.
inline constexpr std::uint16_t STATE_ON = 0xF000;
inline constexpr std::uint16_t STATE_ALARM = 0xE000;
inline constexpr std::uint16_t STATE_MASK = 0xF000;

class Archive {
public:
    // `count` records, oldest first, `periodSeconds` apart.
    Archive(std::uint32_t seed, std::int32_t count, std::int32_t periodSeconds);

    std::int32_t Count() const { return count_; }
    // Record `index` (0 .. Count() - 1); an index outside gives an all-zero record.
    ArchiveRecord Record(std::int32_t index) const;
    void Clear() { count_ = 0; }

private:
    std::uint32_t seed_;
    std::int32_t count_;
    std::int32_t periodSeconds_;
};

} // namespace skz::sim
