#pragma once

// What the settings and archive windows write to the station and which values they accept:
// the station number, the five alarm phones, the energy counter and the archiving period.

#include "proto/station/RepeatRules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace skz {

// The station number (register 42): any value the register holds.
inline constexpr std::int32_t MAX_STATION_NUMBER = 0xFFFF;
// The station number typed as decimal digits only (no sign, no blanks), 0 to
// MAX_STATION_NUMBER; none for any other text.
std::optional<std::int32_t> StationNumberValue(std::string_view text);

// The alarm phones in the settings window's order, three registers each from register 43:
// the three door alarm phones, then the two power loss alarm phones.
inline constexpr int ALARM_PHONES = 5;
inline constexpr std::int32_t PHONE_REGISTERS = 3;
// The first register of alarm phone `k`, 1..ALARM_PHONES.
std::int32_t AlarmPhoneRegister(int k);

struct RegisterWrite {
    std::int32_t reg;
    std::int32_t value;
};

// A phone number's three registers from `firstRegister`.
std::vector<RegisterWrite> PhoneWrites(std::int32_t firstRegister,
                                       const std::array<std::int32_t, 3>& words);
// The energy counter, a count of hundredths of a kWh: its low register, then its high one.
std::vector<RegisterWrite> CounterWrites(std::int32_t count);

// One write (function 6); 1 accepted, 0 rejected, -1 no answer or cancelled.
using RegisterWriter = std::function<std::int32_t(std::int32_t reg, std::int32_t value)>;
// One attempt at writes that belong together: every write goes out whatever the one before
// returned; the result as AttemptResult gives it.
std::int32_t WriteTogether(std::span<const RegisterWrite> writes, const RegisterWriter& write);

// The archive window's list of archiving periods, in seconds, in the list's order.
inline constexpr std::array<std::int32_t, 7> ARCHIVE_PERIODS = {1, 5, 15, 60, 600, 1800, 3600};
// The period shown when the station's could not be read.
inline constexpr std::int32_t PERIOD_NOT_READ = 3600;
// The period written when the one shown is not a number.
inline constexpr std::int32_t PERIOD_NOT_A_NUMBER = 600;
// The item of the list that stands for `seconds`; none when the list has no such period.
std::optional<int> PeriodListIndex(std::int32_t seconds);
// The period to write: the item chosen in the list, else the period shown outside the list,
// else PERIOD_NOT_A_NUMBER.
std::int32_t ChosenPeriod(int listIndex, std::optional<std::int32_t> shownOutsideList);

} // namespace skz
