/*
 * Turns one archive record's registers into two texts. Each register is fetched by field through
 * one bounds-checked lookup, then written as BCD digits, hundredths or a state text. The time text
 * and the state are worked out once and shared by the file line and the shorter memo line.
 */
#include "proto/archive/ConvDataArch.h"

#include "proto/archive/ArchState.h"
#include "proto/archive/ArchiveRecord.h"
#include "proto/station/RegisterMap.h"
#include "proto/text/Decimal.h"

#include <cstdio>

namespace skz {

namespace {

// Upper-case hexadecimal with at least two digits: the BCD date and time fields read as
// their decimal value.
std::string TwoDigits(std::int32_t value) {
    char text[16];
    // The hexadecimal digits of a BCD value are its decimal digits: 0x25, which is 37, prints
    // "25". A negative value prints as eight digits, which still fit the buffer.
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

} // namespace

void ConvDataArch(std::span<const std::int32_t> Data, std::string_view decimalSeparator,
                  std::string& Str, std::string& Msg) {
    const auto at = [&](ArchRecordField field) { return field < Data.size() ? Data[field] : 0; };
    const auto measured = [&](ArchRecordField field) {
        return FormatHundredths(at(field), decimalSeparator);
    };
    const std::string time =
        TwoDigits(at(HOURS)) + ":" + TwoDigits(at(MINUTES)) + ":" + TwoDigits(at(SECONDS));
    const ArchState state = ArchStateOf(at(STATE));
    // The energy counter spans two registers, so they are joined before formatting instead of
    // going through `measured`.
    const std::uint32_t energy = EnergyCount(at(ENERGY_LOW), at(ENERGY_HIGH));

    Str = "Дата-" + TwoDigits(at(DAY)) + "." + TwoDigits(at(MONTH)) + "-" + time + "  " +
          "Напряжение = " + measured(OUTPUT_VOLTAGE) + " V " + "Ток = " + measured(OUTPUT_CURRENT) +
          " А " + "Защ.потенциал = " + measured(POTENTIAL) + " V " +
          std::string(ArchStateFileText(state)) + " Аккумул. = " + measured(BATTERY) + " V " +
          " Сеть = " + measured(MAINS) + " V " +
          " Счетчик. = " + FormatHundredths(energy, decimalSeparator) + " кВт*ч ";

    Msg = time + " " + measured(OUTPUT_VOLTAGE) + " V, " + measured(OUTPUT_CURRENT) + " A, " +
          measured(POTENTIAL) + " V, " + std::string(ArchStateMemoText(state));
}

} // namespace skz
