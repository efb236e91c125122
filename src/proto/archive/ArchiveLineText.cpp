/*
 * Rebuilds a record's registers from its parsed figures and passes them to ConvDataArch, so that
 * the line's format is kept in one place. Date and time go back to BCD, and the state to its
 * top-bits code.
 */
#include "proto/archive/ArchiveLineText.h"

#include "proto/archive/ArchiveRecord.h"
#include "proto/archive/ConvDataArch.h"
#include "proto/archive/RecordStamp.h"

namespace skz {

namespace {

std::int32_t StateWord(ArchState state) {
    switch (state) {
    case ArchState::On:
        return ARCH_STATE_ON;
    case ArchState::Alarm:
        return ARCH_STATE_ALARM;
    case ArchState::Off:
        break;
    }
    return 0;
}

// Keeps the low 16 bits, so a negative value becomes its two's complement: -120 gives 0xFF88.
// Higher bits are lost.
std::int32_t Register(std::int64_t value) {
    return static_cast<std::int32_t>(value & 0xFFFF);
}

} // namespace

std::array<std::int32_t, 32> RegistersOf(const ArchiveLine& record) {
    // Zeroed first, since only some registers are set below.
    std::array<std::int32_t, ARCH_RECORD_REGISTERS> registers{};
    registers[DAY] = ToBcd(static_cast<unsigned>(record.day));
    registers[MONTH] = ToBcd(static_cast<unsigned>(record.month));
    registers[HOURS] = ToBcd(static_cast<unsigned>(record.hours));
    registers[MINUTES] = ToBcd(static_cast<unsigned>(record.minutes));
    registers[SECONDS] = ToBcd(static_cast<unsigned>(record.seconds));
    registers[BATTERY] = Register(record.battery);
    registers[MAINS] = Register(record.mains);
    // The counter spans two registers: 70000 gives 1 here and 4464 in the low one.
    registers[ENERGY_HIGH] = Register(record.energy >> 16);
    registers[ENERGY_LOW] = Register(record.energy);
    registers[OUTPUT_VOLTAGE] = Register(record.outputVoltage);
    registers[OUTPUT_CURRENT] = Register(record.outputCurrent);
    registers[POTENTIAL] = Register(record.potential);
    registers[STATE] = StateWord(record.state);
    return registers;
}

std::string ArchiveFileLine(const ArchiveLine& record, std::string_view decimalSeparator) {
    std::string line;
    std::string memo;
    // ConvDataArch fills both texts; the memo one is dropped here.
    ConvDataArch(RegistersOf(record), decimalSeparator, line, memo);
    return line;
}

} // namespace skz
