#pragma once

// The station's measurement archive: a number of records, each 32 registers, made up from
// the seed so that the same seed always gives the same archive.

#include "proto/archive/ArchiveRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace skz::sim {

using ArchiveRecord = std::array<std::uint16_t, ARCH_RECORD_REGISTERS>;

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
