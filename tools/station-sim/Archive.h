#pragma once

// The station's measurement archive: a number of records, each 32 registers, made up from
// the seed so that the same seed always gives the same archive.

#include "proto/archive/ArchiveRecord.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace skz::sim {

using ArchiveRecord = std::array<std::uint16_t, ARCH_RECORD_REGISTERS>;

// The day of the first record unless another is given: the default twenty hourly records run
// into the next month and year.
inline constexpr std::chrono::sys_days DEFAULT_FIRST_DAY =
    std::chrono::year{2024} / std::chrono::December / 31;

class Archive {
public:
    // `count` records, oldest first, `periodSeconds` apart, the first at 10:00 on `firstDay`.
    Archive(std::uint32_t seed, std::int32_t count, std::int32_t periodSeconds,
            std::chrono::sys_days firstDay = DEFAULT_FIRST_DAY);

    std::int32_t Count() const { return count_; }
    // Record `index` (0 .. Count() - 1); an index outside gives an all-zero record.
    ArchiveRecord Record(std::int32_t index) const;
    void Clear() { count_ = 0; }

private:
    std::uint32_t seed_;
    std::int32_t count_;
    std::int32_t periodSeconds_;
    std::chrono::sys_days firstDay_;
};

} // namespace skz::sim
