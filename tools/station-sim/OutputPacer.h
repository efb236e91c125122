#pragma once

// Paces the characters going to the program at a line speed, on an absolute schedule:
// each character has its own deadline, one character time after the one before, so that
// late wake-ups do not add up. A character is due when its last bit would have arrived.

#include "proto/modbus/ModBusDef.h"
#include "station-sim/SimClock.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace skz::sim {

inline constexpr std::int64_t BITS_PER_CHARACTER = 10;

// The time `characters` take at `baud` bits per second, rounded up to whole nanoseconds;
// 0 for baud 0 (unpaced).
Nanoseconds LineTime(std::int64_t characters, std::int32_t baud);

class OutputPacer {
public:
    // Queues bytes behind those already queued. When nothing is queued the schedule
    // restarts from `now`; a new baud continues from the last queued deadline.
    void Queue(std::span<const Byte> bytes, std::int32_t baud, TimePoint now);

    // The deadline of the next queued character; nullopt when nothing is queued.
    std::optional<TimePoint> NextDue() const;
    // Removes and returns every character whose deadline is at or before `now`.
    std::vector<Byte> TakeDue(TimePoint now);
    // When the last queued character will be out: `now` when nothing is queued.
    TimePoint DrainedAt(TimePoint now) const;

private:
    struct Pending {
        TimePoint due;
        Byte byte;
    };

    std::deque<Pending> queue_;
    TimePoint segmentStart_{};
    std::int64_t segmentCharacters_ = 0;
    std::int32_t segmentBaud_ = 0;
};

} // namespace skz::sim
