#pragma once

// The station's holding registers: which exist, which the master may write, their values,
// and the slow drift of the measured ones.

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace skz::sim {

class RegisterModel {
public:
    // The drift depends on the seed alone, so the same seed and the same number of steps
    // give the same values.
    explicit RegisterModel(std::uint32_t seed);

    // true when every register of start .. start + count - 1 exists.
    static bool HasBlock(std::int32_t start, std::int32_t count);
    // HasBlock, less the clock and date registers when their reads are refused.
    bool ReadsBlock(std::int32_t start, std::int32_t count) const;
    // From now on a read that takes in the clock or the date register is refused, as a
    // station keeps them write-only.
    void RefuseClockReads() { clockReadsRefused_ = true; }
    static bool IsWritable(std::int32_t reg);

    // nullopt for a register the station does not have.
    std::optional<std::uint16_t> Read(std::int32_t reg) const;
    // false, and nothing stored, for a register the master may not write.
    bool Write(std::int32_t reg, std::uint16_t value);

    // Holds a readable register at `value` against the drift until the master writes it;
    // false for a register the station does not have.
    bool Pin(std::int32_t reg, std::uint16_t value);

    // One step of the measured values: voltages, current, potential with its 10-minute
    // mean, maximum and minimum, temperature and the energy counter.
    void Step();

private:
    static constexpr std::int32_t LAST_REGISTER = 64;
    static constexpr std::size_t POTENTIAL_WINDOW = 10;

    void Drift(std::int32_t reg, std::int32_t step, std::int32_t low, std::int32_t high);
    std::int32_t Random(std::int32_t step);
    void StorePotential();
    void StoreEnergy();

    std::array<std::uint16_t, LAST_REGISTER + 1> values_{};
    std::array<bool, LAST_REGISTER + 1> written_{};
    std::array<std::optional<std::uint16_t>, LAST_REGISTER + 1> pinned_{};
    std::mt19937 random_;
    // Hundredths of a volt, negative against the reference electrode.
    std::int32_t potential_;
    std::array<std::int32_t, POTENTIAL_WINDOW> recentPotentials_{};
    std::size_t recentCount_ = 0;
    std::uint32_t energy_;
    bool clockReadsRefused_ = false;
};

} // namespace skz::sim
