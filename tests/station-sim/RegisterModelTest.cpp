/*
 * Checks the register values the simulated station serves. A model starts from a seed, Step moves
 * the measured values on, and Write and Pin set a register from outside, after which Step leaves
 * it alone. Registers are addressed by number, and a number the station does not have reads as an
 * empty optional. The tests cover which registers may be written, repeatability, realistic ranges
 * and how set values hold.
 */
#include "station-sim/RegisterModel.h"

#include "proto/modbus/ModBusDef.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace skz::sim {
namespace {

using namespace ModBusDef;

std::vector<std::uint16_t> Snapshot(const RegisterModel& registers) {
    std::vector<std::uint16_t> values;
    for (std::int32_t reg = 0; reg <= 70; ++reg) {
        // An absent register gets a filler value, so each position in the snapshot still matches
        // its register number.
        values.push_back(registers.Read(reg).value_or(0xDEAD));
    }
    return values;
}

// The potential as the single reads show it: 0xF000 and above stand for negative values.
std::int32_t Signed(std::uint16_t raw) {
    // The raw word is a 16-bit two's complement value: 0xFF88 is 65416, and less 65536 that gives
    // -120.
    return raw >= 0xF000 ? raw - 65536 : raw;
}

TEST(RegisterModel, WritableRegistersAreExactlyThoseTheProgramWrites) {
    const std::vector<std::int32_t> writable = {5,  33, 34, 41, 42, 43, 44, 45, 46, 47, 48,
                                                49, 50, 51, 52, 53, 54, 55, 56, 57, 62, 63};
    // The range runs past both ends of the list, so a negative number must be refused as well.
    for (std::int32_t reg = -1; reg <= 70; ++reg) {
        const bool expected = std::find(writable.begin(), writable.end(), reg) != writable.end();
        EXPECT_EQ(RegisterModel::IsWritable(reg), expected) << "register " << reg;
    }
}

TEST(RegisterModel, SameSeedGivesTheSameValuesAndAnotherSeedOthers) {
    RegisterModel first(3);
    RegisterModel second(3);
    RegisterModel other(4);
    bool otherDiffered = false;
    for (int step = 0; step < 50; ++step) {
        // Comparing before stepping also covers the values the models start with.
        ASSERT_EQ(Snapshot(first), Snapshot(second)) << "step " << step;
        otherDiffered = otherDiffered || Snapshot(first) != Snapshot(other);
        first.Step();
        second.Step();
        other.Step();
    }
    EXPECT_TRUE(otherDiffered);
}

TEST(RegisterModel, MeasuredValuesMoveSlowlyAndStayRealistic) {
    RegisterModel registers(1);
    std::uint32_t lastEnergy = 0;
    std::vector<std::uint16_t> first = Snapshot(registers);
    // Many steps are taken so that a slow drift out of the limits would show.
    for (int step = 0; step < 2000; ++step) {
        const auto voltage = *registers.Read(MODUL_1_VOLTAG);
        EXPECT_GE(voltage, 4700);
        EXPECT_LE(voltage, 4900);
        const auto potential = Signed(*registers.Read(MODUL_1_PROTECION));
        EXPECT_GE(potential, -130);
        EXPECT_LE(potential, -110);
        EXPECT_EQ(registers.Read(INTERNAL_PROT_ES), registers.Read(MODUL_1_PROTECION));
        const auto mean = *registers.Read(MEAN_POTENCIAL);
        // These three hold the potential without its sign, so a mean near 120 goes with a reading
        // near -120.
        EXPECT_LE(*registers.Read(MIN_POTENCIAL), mean);
        EXPECT_LE(mean, *registers.Read(MAX_POTENCIAL));
        EXPECT_GE(*registers.Read(MIN_POTENCIAL), 110);
        // Both halves are read between two steps, so they belong to the same count even when the
        // low word has just carried into the high one.
        const std::uint32_t energy = static_cast<std::uint32_t>(*registers.Read(PWR_COUNT_H))
                                         << 16 |
                                     *registers.Read(PWR_COUNT_L);
        EXPECT_GT(energy, lastEnergy);
        lastEnergy = energy;
        registers.Step();
    }
    EXPECT_NE(Snapshot(registers), first);
    EXPECT_EQ(registers.Read(MODUL_1_STATUS), 0xF130);
    EXPECT_EQ(registers.Read(DORE_STATUS), 0);
}

TEST(RegisterModel, PhoneNumbersArePackedDecimalBehind0x38) {
    RegisterModel registers(1);
    // Each number takes three registers: the first holds 0x38 and two digits, the next two hold
    // four digits each, ten in all.
    for (std::int32_t first = PHONE_ALRM1_REG; first <= PHONE_VOLT1_RG1; first += 3) {
        const auto head = *registers.Read(first);
        EXPECT_EQ(head >> 8, 0x38) << first;
        // The prefix is masked off the first word, since only its low byte holds digits.
        for (const std::uint16_t word :
             {std::uint16_t(head & 0xFF), *registers.Read(first + 1), *registers.Read(first + 2)}) {
            for (int shift = 0; shift < 16; shift += 4) {
                EXPECT_LE((word >> shift) & 0xF, 9) << "register " << first;
            }
        }
    }
}

TEST(RegisterModel, AWrittenRegisterKeepsItsValue) {
    RegisterModel registers(1);
    // Left alone, the energy counter grows with each step; once written, both halves must stand
    // still through the hundred steps below.
    ASSERT_TRUE(registers.Write(PWR_COUNT_L, 0x0010));
    ASSERT_TRUE(registers.Write(PWR_COUNT_H, 2));
    ASSERT_TRUE(registers.Write(MODUL_1_TASK, 1000));
    ASSERT_TRUE(registers.Write(TIME_REGISTER, 0x1405));
    for (int step = 0; step < 100; ++step) {
        registers.Step();
    }
    EXPECT_EQ(registers.Read(PWR_COUNT_L), 0x0010);
    EXPECT_EQ(registers.Read(PWR_COUNT_H), 2);
    EXPECT_EQ(registers.Read(MODUL_1_TASK), 1000);
    EXPECT_EQ(registers.Read(TIME_REGISTER), 0x1405);
}

TEST(RegisterModel, APinnedRegisterHoldsItsValueUntilWritten) {
    RegisterModel registers(1);
    // Pinning a register the station does not have is refused, and the caller learns of it only
    // through the result.
    EXPECT_FALSE(registers.Pin(36, 1));
    ASSERT_TRUE(registers.Pin(MODUL_1_CURRENT, 150));
    ASSERT_TRUE(registers.Pin(PWR_COUNT_L, 7));
    ASSERT_TRUE(registers.Pin(MODUL_1_TASK, 300));
    for (int step = 0; step < 20; ++step) {
        registers.Step();
    }
    EXPECT_EQ(registers.Read(MODUL_1_CURRENT), 150);
    EXPECT_EQ(registers.Read(PWR_COUNT_L), 7);
    // A write replaces the pinned value, and the new value survives the next step.
    ASSERT_TRUE(registers.Write(MODUL_1_TASK, 400));
    registers.Step();
    EXPECT_EQ(registers.Read(MODUL_1_TASK), 400);
}

TEST(RegisterModel, RefusedWriteStoresNothing) {
    RegisterModel registers(1);
    EXPECT_FALSE(registers.Write(MODUL_1_VOLTAG, 0));
    EXPECT_FALSE(registers.Write(64, 0));
    EXPECT_FALSE(registers.Write(1000, 0));
    // 4800 is the start value for seed 1; since no step was taken, any other reading would mean
    // that the refused write had left a trace.
    EXPECT_EQ(registers.Read(MODUL_1_VOLTAG), 4800);
    EXPECT_FALSE(registers.Read(1000).has_value());
    EXPECT_FALSE(registers.Read(-1).has_value());
}

} // namespace
} // namespace skz::sim
