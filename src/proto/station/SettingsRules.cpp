/*
 * Checks entered settings and lays them out as register writes. Phone words and energy counts
 * become lists of register and value pairs, which WriteTogether sends in order through the
 * caller's writer and sums up in one result. The period functions translate between seconds and
 * positions in ARCHIVE_PERIODS, so the order of that array matters.
 */
#include "proto/station/SettingsRules.h"

#include "proto/modbus/ModBusDef.h"
#include "proto/station/RegisterMap.h"
#include "proto/text/Decimal.h"

#include <algorithm>

namespace skz {

std::optional<std::int32_t> StationNumberValue(std::string_view text) {
    const auto value = DigitsValue(text, MAX_STATION_NUMBER);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

std::int32_t AlarmPhoneRegister(int k) {
    // Numbering starts at 1: with the first phone at register 43, k = 5 gives 43 + 4 * 3 = 55.
    return ModBusDef::PHONE_ALRM1_REG + (k - 1) * PHONE_REGISTERS;
}

std::vector<RegisterWrite> PhoneWrites(std::int32_t firstRegister,
                                       const std::array<std::int32_t, 3>& words) {
    return {
        {firstRegister, words[0]}, {firstRegister + 1, words[1]}, {firstRegister + 2, words[2]}};
}

std::vector<RegisterWrite> CounterWrites(std::int32_t count) {
    const EnergyWords words = SplitEnergy(count);
    return {{ModBusDef::PWR_COUNT_L, words.low}, {ModBusDef::PWR_COUNT_H, words.high}};
}

std::int32_t WriteTogether(std::span<const RegisterWrite> writes, const RegisterWriter& write) {
    std::vector<std::int32_t> results;
    results.reserve(writes.size());
    for (const auto& one : writes) {
        results.push_back(write(one.reg, one.value));
    }
    return AttemptResult(results);
}

std::optional<int> PeriodListIndex(std::int32_t seconds) {
    const auto* item = std::find(ARCHIVE_PERIODS.begin(), ARCHIVE_PERIODS.end(), seconds);
    if (item == ARCHIVE_PERIODS.end()) {
        return std::nullopt;
    }
    return static_cast<int>(item - ARCHIVE_PERIODS.begin());
}

std::int32_t ChosenPeriod(int listIndex, std::optional<std::int32_t> shownOutsideList) {
    // The lower bound must be tested before the cast, which would turn -1 into a huge index.
    if (listIndex >= 0 && listIndex < static_cast<int>(ARCHIVE_PERIODS.size())) {
        return ARCHIVE_PERIODS[static_cast<std::size_t>(listIndex)];
    }
    return shownOutsideList.value_or(PERIOD_NOT_A_NUMBER);
}

} // namespace skz
