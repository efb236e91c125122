/*
 * Holds the station's register values and decides which blocks can be read and which registers
 * written. The potential and the energy live in members of their own and are encoded into
 * registers after each change. Step moves the measured values first and puts pinned ones back
 * last, so a pin wins over the drift until a successful Write removes it. Random numbers are drawn
 * in a fixed order, pinned or not, which keeps a run repeatable for its seed.
 */
#include "station-sim/RegisterModel.h"

#include "proto/modbus/ModBusDef.h"

#include <algorithm>
#include <numeric>
#include <span>

namespace skz::sim {

using namespace ModBusDef;

namespace {

struct Range {
    std::int32_t first;
    std::int32_t last;
};

constexpr Range READABLE[] = {
    {MODUL_1_STATUS, MODUL_1_TASK},
    {POWER_VOLTAG, DORE_STATUS},
    {PERIOD_ARCHREFRESH, INTERNAL_PROT_ES},
};

constexpr Range WRITABLE[] = {
    {MODUL_1_TASK, MODUL_1_TASK},
    {PWR_COUNT_L, PWR_COUNT_H},
    {PERIOD_ARCHREFRESH, PHONE_VOLT3_RG1},
    {TIME_REGISTER, DATE_REGISTER},
};

bool InAny(std::span<const Range> ranges, std::int32_t first, std::int32_t last) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const Range& r) { return first >= r.first && last <= r.last; });
}

// Status: on, remote control, potential stabilisation.
constexpr std::uint16_t STATUS_ON_REMOTE_POTENTIAL = 0xF130;
constexpr std::int32_t NOMINAL_POTENTIAL = -120;
constexpr std::uint32_t INITIAL_ENERGY = 123456;

// Alarm phone numbers, register triples from 43 on: 0x38 and two digits, then four and four.
constexpr std::uint16_t PHONES[] = {
    0x3805, 0x0123, 0x4567, // 0501234567
    0x3806, 0x7234, 0x5678, // 0672345678
    0x3809, 0x3345, 0x6789, // 0933456789
    0x3805, 0x0456, 0x7890, // 0504567890
    0x3806, 0x6567, 0x8901, // 0665678901
};

} // namespace

RegisterModel::RegisterModel(std::uint32_t seed)
    : random_(seed), potential_(NOMINAL_POTENTIAL), energy_(INITIAL_ENERGY) {
    values_[MODUL_1_STATUS] = STATUS_ON_REMOTE_POTENTIAL;
    values_[MODUL_1_VOLTAG] = 4800;
    values_[MODUL_1_CURRENT] = 1250;
    values_[MODUL_1_TASK] = 500;
    values_[POWER_VOLTAG] = 22000;
    values_[ACCUM_VOLTAG] = 1260;
    values_[DORE_STATUS] = 0;
    values_[PERIOD_ARCHREFRESH] = 3600;
    values_[NAME_SKZ_REG] = 17;
    std::copy(std::begin(PHONES), std::end(PHONES), values_.begin() + PHONE_ALRM1_REG);
    values_[TEMPERATURE_REG] = 2150;
    values_[TIME_REGISTER] = 0x1430;
    values_[DATE_REGISTER] = 0x2512;
    // Fills the derived registers and the first sample of the window, so reads before the first
    // Step find values there.
    StorePotential();
    StoreEnergy();
}

bool RegisterModel::HasBlock(std::int32_t start, std::int32_t count) {
    // Without the count test an empty block would pass: start 3 and count 0 give a last register
    // of 2, which still lies in 1..5.
    return count >= 1 && InAny(READABLE, start, start + count - 1);
}

bool RegisterModel::ReadsBlock(std::int32_t start, std::int32_t count) const {
    // An overlap test: with the clock at 62, start 60 and count 3 reach it, while count 2 ends at
    // 61 and does not.
    const bool takesClock = start <= DATE_REGISTER && start + count - 1 >= TIME_REGISTER;
    return HasBlock(start, count) && !(clockReadsRefused_ && takesClock);
}

bool RegisterModel::IsWritable(std::int32_t reg) {
    return InAny(WRITABLE, reg, reg);
}

std::optional<std::uint16_t> RegisterModel::Read(std::int32_t reg) const {
    if (!HasBlock(reg, 1)) {
        return std::nullopt;
    }
    return values_[static_cast<std::size_t>(reg)];
}

bool RegisterModel::Write(std::int32_t reg, std::uint16_t value) {
    if (!IsWritable(reg)) {
        return false;
    }
    values_[static_cast<std::size_t>(reg)] = value;
    // StoreEnergy reads this mark to stop overwriting the counter registers.
    written_[static_cast<std::size_t>(reg)] = true;
    // Otherwise the next Step would put the pinned value back over the written one.
    pinned_[static_cast<std::size_t>(reg)].reset();
    return true;
}

bool RegisterModel::Pin(std::int32_t reg, std::uint16_t value) {
    if (!HasBlock(reg, 1)) {
        return false;
    }
    values_[static_cast<std::size_t>(reg)] = value;
    pinned_[static_cast<std::size_t>(reg)] = value;
    return true;
}

void RegisterModel::Step() {
    Drift(MODUL_1_VOLTAG, 5, 4700, 4900);
    Drift(MODUL_1_CURRENT, 3, 1200, 1300);
    Drift(POWER_VOLTAG, 20, 21500, 22500);
    Drift(ACCUM_VOLTAG, 1, 1240, 1280);
    Drift(TEMPERATURE_REG, 2, 2000, 2300);
    potential_ = std::clamp(potential_ + Random(1), NOMINAL_POTENTIAL - 10, NOMINAL_POTENTIAL + 10);
    StorePotential();
    // Adds 1 to 3 a step, so the counter never stands still.
    energy_ += static_cast<std::uint32_t>(2 + Random(1));
    StoreEnergy();
    for (std::size_t reg = 0; reg < pinned_.size(); ++reg) {
        if (pinned_[reg]) {
            values_[reg] = *pinned_[reg];
        }
    }
}

void RegisterModel::Drift(std::int32_t reg, std::int32_t step, std::int32_t low,
                          std::int32_t high) {
    const auto at = static_cast<std::size_t>(reg);
    values_[at] = static_cast<std::uint16_t>(std::clamp(values_[at] + Random(step), low, high));
}

// A whole number in -step .. step.
std::int32_t RegisterModel::Random(std::int32_t step) {
    // Step 5 gives a span of 11, remainders 0..10 and so results -5..5.
    const auto span = static_cast<std::uint32_t>(2 * step + 1);
    return static_cast<std::int32_t>(random_() % span) - step;
}

// The potential in registers 4 and 64 as the station sends it (0xF000 and above stand for
// negative values); its 10-minute mean, maximum and minimum in 59..61 as magnitudes.
void RegisterModel::StorePotential() {
    // Two's complement in 16 bits: -120 becomes 0xFF88.
    const auto encoded = static_cast<std::uint16_t>(potential_ & 0xFFFF);
    values_[MODUL_1_PROTECION] = encoded;
    values_[INTERNAL_PROT_ES] = encoded;

    // A ring of ten samples, stored with the sign turned so that the maximum is the largest
    // magnitude; the eleventh sample replaces the first.
    recentPotentials_[recentCount_ % POTENTIAL_WINDOW] = -potential_;
    ++recentCount_;
    // Until the ring is full only the filled slots count, as the zeros in the rest would pull down
    // the mean and minimum. At least one is held, so the division below is never by zero.
    const auto held = std::min(recentCount_, POTENTIAL_WINDOW);
    const auto* first = recentPotentials_.data();
    const auto* last = first + held;
    const auto sum = std::accumulate(first, last, 0);
    values_[MEAN_POTENCIAL] = static_cast<std::uint16_t>(sum / static_cast<std::int32_t>(held));
    values_[MAX_POTENCIAL] = static_cast<std::uint16_t>(*std::max_element(first, last));
    values_[MIN_POTENCIAL] = static_cast<std::uint16_t>(*std::min_element(first, last));
}

// The energy counter keeps counting until the master sets it; then it holds what was set.
void RegisterModel::StoreEnergy() {
    // A write to either half stops both, so counting cannot mix with the half that was set.
    if (written_[PWR_COUNT_L] || written_[PWR_COUNT_H]) {
        return;
    }
    // 123456 is 0x1E240: the low register gets 0xE240 and the high one 1.
    values_[PWR_COUNT_L] = static_cast<std::uint16_t>(energy_ & 0xFFFF);
    values_[PWR_COUNT_H] = static_cast<std::uint16_t>(energy_ >> 16);
}

} // namespace skz::sim
