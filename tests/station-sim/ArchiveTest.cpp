/*
 * Builds archives from a seed, a record count, a period in seconds and, where given, a first day,
 * and checks what Record returns for an index. Dates are compared as raw BCD elements, so an
 * expected 0x31 is the 31st. Later tests look at the remaining elements, at repeatability and at
 * the archive once Clear has run.
 */
#include "station-sim/Archive.h"

#include <gtest/gtest.h>
#include <set>

namespace skz::sim {
namespace {

// Both halves of the low byte must be decimal digits with nothing above them: 0x31 passes, while
// 31 left in binary is 0x1F and fails on its low digit.
bool IsBcd(std::uint16_t value) {
    return value <= 0x99 && (value & 0x0F) <= 9 && (value >> 4) <= 9;
}

std::uint16_t StateOf(const ArchiveRecord& record) {
    return record[STATE] & ARCH_STATE_MASK;
}

struct Stamp {
    std::uint16_t day, month, hours, minutes, seconds;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const ArchiveRecord& record) {
    return {record[DAY], record[MONTH], record[HOURS], record[MINUTES], record[SECONDS]};
}

TEST(Archive, RecordsAreDatedInBcdAndStepByThePeriod) {
    const Archive hourly(1, 20, 3600);
    ASSERT_EQ(hourly.Count(), 20);
    EXPECT_EQ(StampOf(hourly.Record(0)), (Stamp{0x31, 0x12, 0x10, 0x00, 0x00}));
    EXPECT_EQ(StampOf(hourly.Record(1)), (Stamp{0x31, 0x12, 0x11, 0x00, 0x00}));
    EXPECT_EQ(StampOf(hourly.Record(13)), (Stamp{0x31, 0x12, 0x23, 0x00, 0x00}));
    // Record 0 is at 10:00, so fourteen hourly steps reach 24:00, which must come out as 00:00 of
    // the next day, here with the month turning as well.
    EXPECT_EQ(StampOf(hourly.Record(14)), (Stamp{0x01, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(StampOf(hourly.Record(19)), (Stamp{0x01, 0x01, 0x05, 0x00, 0x00}));

    const Archive fast(1, 3, 15);
    EXPECT_EQ(StampOf(fast.Record(2)), (Stamp{0x31, 0x12, 0x10, 0x00, 0x30}));

    const Archive fromMarch(1, 20, 3600, std::chrono::year{2026} / std::chrono::March / 1);
    EXPECT_EQ(StampOf(fromMarch.Record(0)), (Stamp{0x01, 0x03, 0x10, 0x00, 0x00}));
    EXPECT_EQ(StampOf(fromMarch.Record(14)), (Stamp{0x02, 0x03, 0x00, 0x00, 0x00}));

    for (std::int32_t i = 0; i < hourly.Count(); ++i) {
        const auto record = hourly.Record(i);
        for (const std::size_t element : {DAY, MONTH, HOURS, MINUTES, SECONDS}) {
            EXPECT_TRUE(IsBcd(record[element])) << "record " << i << " element " << element;
        }
    }
}

TEST(Archive, StatesAndValuesVary) {
    const Archive archive(1, 20, 3600);
    std::set<std::uint16_t> states;
    std::set<std::uint16_t> voltages;
    for (std::int32_t i = 0; i < archive.Count(); ++i) {
        const auto record = archive.Record(i);
        const auto state = StateOf(record);
        // States other than on and alarm fold into 0, so the set compared below matches only if
        // all three groups turn up among the 20 records.
        states.insert(state == ARCH_STATE_ON || state == ARCH_STATE_ALARM ? state : 0);
        voltages.insert(record[OUTPUT_VOLTAGE]);
        if (state == ARCH_STATE_ON) {
            EXPECT_GT(record[OUTPUT_VOLTAGE], 4000) << i;
            EXPECT_GT(record[MAINS], 20000) << i;
        }
        EXPECT_EQ(record[9], 0) << i;
        for (std::size_t unused = 14; unused < record.size(); ++unused) {
            EXPECT_EQ(record[unused], 0) << "record " << i << " element " << unused;
        }
    }
    EXPECT_EQ(states, (std::set<std::uint16_t>{0, ARCH_STATE_ALARM, ARCH_STATE_ON}));
    EXPECT_GT(voltages.size(), 5u);
}

TEST(Archive, EnergyCounterGrowsFromRecordToRecord) {
    const Archive archive(1, 20, 3600);
    std::uint32_t last = 0;
    for (std::int32_t i = 0; i < archive.Count(); ++i) {
        const auto record = archive.Record(i);
        // The halves are joined before comparing because the low word alone falls on a carry:
        // 0x0000FFFF to 0x00010000 is growth.
        const std::uint32_t energy =
            static_cast<std::uint32_t>(record[ENERGY_HIGH]) << 16 | record[ENERGY_LOW];
        EXPECT_GT(energy, last) << i;
        last = energy;
    }
}

TEST(Archive, SameSeedSameRecordsAndClearEmptiesIt) {
    Archive first(5, 10, 600);
    const Archive second(5, 10, 600);
    for (std::int32_t i = 0; i < first.Count(); ++i) {
        EXPECT_EQ(first.Record(i), second.Record(i)) << i;
    }
    first.Clear();
    EXPECT_EQ(first.Count(), 0);
    // Asking an emptied archive for a record gives a value-initialised one.
    EXPECT_EQ(first.Record(0), ArchiveRecord{});
}

} // namespace
} // namespace skz::sim
