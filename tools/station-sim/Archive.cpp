/*
 * Computes archive records on demand and stores none. Record derives the time, the energy counter
 * and the state from the index, and takes the small variations from a generator seeded for that
 * record. Only the count bounds the archive, so setting it to zero empties it.
 */
#include "station-sim/Archive.h"

#include "proto/archive/RecordStamp.h"

#include <chrono>
#include <random>

namespace skz::sim {

namespace {

using namespace std::chrono;

constexpr hours FIRST_HOUR{10};

enum class State { On, Alarm, Off };

// Mostly on, with an alarm and a switched-off spell in every eight records.
State StateOf(std::int32_t index) {
    switch (index % 8) {
    case 5:
        return State::Alarm;
    case 6:
        return State::Off;
    default:
        return State::On;
    }
}

} // namespace

Archive::Archive(std::uint32_t seed, std::int32_t count, std::int32_t periodSeconds,
                 sys_days firstDay)
    : seed_(seed), count_(count), periodSeconds_(periodSeconds), firstDay_(firstDay) {}

ArchiveRecord Archive::Record(std::int32_t index) const {
    ArchiveRecord record{};
    if (index < 0 || index >= count_) {
        return record;
    }
    // The index is widened to 64 bits before the multiplication, so a long archive with a long
    // period cannot overflow. With a period of 3600, record 14 falls at 10:00 plus 14 hours,
    // midnight of the next day.
    const sys_seconds at =
        firstDay_ + FIRST_HOUR + seconds{static_cast<std::int64_t>(index) * periodSeconds_};
    PutStamp(record, local_seconds{at.time_since_epoch()});

    // Each record has its own generator, so records can be read in any order or repeatedly. The
    // order of the jitter calls below fixes the values; an extra draw changes those after it.
    std::mt19937 random(seed_ + static_cast<std::uint32_t>(index) * 7919u);
    const auto jitter = [&random](std::uint32_t span) {
        return static_cast<std::uint16_t>(random() % span);
    };
    // Record 19 gives 100000 + 1045 = 101045, stored as high word 1 and low word 35509.
    const std::uint32_t energy = 100000u + static_cast<std::uint32_t>(index) * 55u;
    record[ENERGY_HIGH] = static_cast<std::uint16_t>(energy >> 16);
    record[ENERGY_LOW] = static_cast<std::uint16_t>(energy & 0xFFFF);
    record[BATTERY] = static_cast<std::uint16_t>(1250 + jitter(20));
    switch (StateOf(index)) {
    case State::On:
        record[MAINS] = static_cast<std::uint16_t>(21900 + jitter(200));
        record[OUTPUT_VOLTAGE] = static_cast<std::uint16_t>(4750 + jitter(100));
        record[OUTPUT_CURRENT] = static_cast<std::uint16_t>(1220 + jitter(60));
        record[POTENTIAL] = static_cast<std::uint16_t>(115 + jitter(10));
        record[STATE] = ARCH_STATE_ON | 0x0130;
        break;
    case State::Alarm:
        // Mains lost: the output has dropped, the battery is running down.
        record[BATTERY] = static_cast<std::uint16_t>(1180 + jitter(20));
        record[POTENTIAL] = static_cast<std::uint16_t>(60 + jitter(10));
        record[STATE] = ARCH_STATE_ALARM | 0x0130;
        break;
    case State::Off:
        record[MAINS] = static_cast<std::uint16_t>(21900 + jitter(200));
        record[POTENTIAL] = static_cast<std::uint16_t>(55 + jitter(10));
        break;
    }
    return record;
}

} // namespace skz::sim
