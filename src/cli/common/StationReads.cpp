/*
 * Reads and writes the station's registers and turns the values into sentences and named fields
 * for printing. A read of several blocks is a chain of single requests that ends at the first
 * failure, so the blocks before it are already filled in the caller's values. The field builders
 * exchange nothing with the station: they work on values read beforehand. Setting the clock joins
 * both directions, two writes and then a read of the same registers.
 */
#include "cli/common/StationReads.h"

#include "link/modbus/MbusRequest.h"
#include "proto/modbus/ModBusDef.h"
#include "proto/station/LiveFields.h"
#include "proto/station/RegisterMap.h"

#include <QDateTime>
#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace skz::cli {

namespace {

using namespace ModBusDef;

// The text the live window shows for the state until a status word says on or fault.
constexpr const char* STATE_BEFORE_DECODING = "Выключено";

// The mask keeps the low 16 bits, so that a negative number still prints as four digits: -1 gives
// 0xFFFF. With the end mark that is 7 characters, which fit in the buffer.
std::string Hex4(std::int32_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(word & 0xFFFF));
    return text;
}

// A block of registers to read. The size of the span is the number of registers asked for, and the
// answer goes into the caller's memory behind it.
struct Read {
    std::int32_t firstRegister;
    std::span<std::int32_t> values;
};

// Runs the reads in turn and stops at the first that fails.
ReadOutcome InTurn(StationSession& session, std::initializer_list<Read> reads) {
    for (const auto& read : reads) {
        const auto outcome = ReadRegisters(session, read.firstRegister, read.values);
        if (outcome.result != ReadResult::Ok) {
            return outcome;
        }
    }
    return {};
}

} // namespace

// For Ok there is no fault to tell, and the bare exchange comes back, such as "read of register
// 31".
std::string Describe(const ReadOutcome& outcome) {
    const std::string exchange = std::string(outcome.write ? "write" : "read") + " of register " +
                                 std::to_string(outcome.failedRegister);
    switch (outcome.result) {
    case ReadResult::NoAnswer:
        return "no answer to the " + exchange;
    case ReadResult::Rejected:
        return "the answer to the " + exchange +
               " was rejected: " + DescribeAnswerFault(outcome.answer);
    case ReadResult::Ok:
        break;
    }
    return exchange;
}

namespace {

// Result 1 is success and 0 a rejected answer; any other value counts as no answer. `reg` is the
// first register of the request, so a failed read of a block is reported under the block's start.
ReadOutcome OutcomeOf(const ExchangeResult& exchange, std::int32_t reg, bool write) {
    if (exchange.result == 1) {
        return {ReadResult::Ok, reg, {}, write};
    }
    return {exchange.result == 0 ? ReadResult::Rejected : ReadResult::NoAnswer, reg,
            exchange.answer, write};
}

} // namespace

ReadOutcome ReadRegisters(StationSession& session, std::int32_t reg,
                          std::span<std::int32_t> values) {
    return OutcomeOf(RunCheckedRequest(session, STATION_ADDRESS, HOLDING_REG_READ, reg,
                                       static_cast<std::int32_t>(values.size()), values),
                     reg, false);
}

ReadOutcome WriteRegister(StationSession& session, std::int32_t reg, std::int32_t value) {
    std::array<std::int32_t, 1> values = {value};
    return OutcomeOf(RunCheckedRequest(session, STATION_ADDRESS, HOLDING_REG_WRITE, reg, 1, values),
                     reg, true);
}

ReadOutcome ReadLive(StationSession& session, LiveValues& values) {
    return InTurn(session, {{MODUL_1_STATUS, values.module},
                            {POWER_VOLTAG, values.power},
                            {TEMPERATURE_REG, std::span(&values.temperature, 1)},
                            {MEAN_POTENCIAL, values.potentialStats}});
}

namespace {

// The live values read, by register number.
using LiveWords = std::array<std::int32_t, MIN_POTENCIAL + 1>;

// Puts each block at the index of its register number, so that a field's words are found by its
// register and count alone. Registers that were not read stay 0.
LiveWords ByRegister(const LiveValues& values) {
    LiveWords words{};
    // Nothing checks the bounds here: a block must end at MIN_POTENCIAL or before it, the last
    // index of the array. Whoever adds a block beyond that has to enlarge LiveWords too.
    const auto put = [&words](std::int32_t firstRegister, std::span<const std::int32_t> block) {
        std::copy(block.begin(), block.end(), words.begin() + firstRegister);
    };
    put(MODUL_1_STATUS, values.module);
    put(POWER_VOLTAG, values.power);
    put(TEMPERATURE_REG, std::span(&values.temperature, 1));
    put(MEAN_POTENCIAL, values.potentialStats);
    return words;
}

} // namespace

Fields LiveFields(const LiveValues& values) {
    const auto& module = values.module;
    const StatusTexts status = DecodeStatusWord(static_cast<std::uint16_t>(module[0]));
    const LiveWords words = ByRegister(values);
    // Cuts the field's words out of the register array, `count` of them from `reg` on, and formats
    // them with a dot, as a Field holds its numbers; the user's separator comes in only when text
    // is rendered.
    const auto number = [&words](LiveValue value, const char* key, const char* label) {
        const LiveField& field = LiveFieldOf(value);
        return Number(key, label,
                      LiveFieldText(field, std::span(words).subspan(field.reg, field.count), "."));
    };
    // The raw status word stands beside the texts decoded from it. When decoding gives no state,
    // the text of the live window takes its place. Any value but 0 in the fifth power word reads
    // as an open door.
    return {
        Text("status_word", "Status word", Hex4(module[0])),
        Text("state", "State", status.statusOut.value_or(STATE_BEFORE_DECODING)),
        Text("control_place", "Control place", status.statMode),
        Text("stabilisation_mode", "Stabilisation mode", status.modeCntrl),
        number(LiveValue::OutputVoltage, "output_voltage_v", "Output voltage, V"),
        number(LiveValue::OutputCurrent, "output_current_a", "Output current, A"),
        number(LiveValue::Potential, "potential_v", "Protective potential, V"),
        number(LiveValue::PotentialMean, "potential_mean_v", "Potential 10 min mean, V"),
        number(LiveValue::PotentialMax, "potential_max_v", "Potential 10 min max, V"),
        number(LiveValue::PotentialMin, "potential_min_v", "Potential 10 min min, V"),
        number(LiveValue::Mains, "mains_voltage_v", "Mains voltage, V"),
        number(LiveValue::Battery, "battery_voltage_v", "Battery voltage, V"),
        number(LiveValue::Energy, "energy_kwh", "Energy, kWh"),
        Text("door", "Door", values.power[4] != 0 ? "open" : "closed"),
        number(LiveValue::Temperature, "temperature", "Temperature"),
    };
}

// The order of the phones is a rule shared with SettingsFields: indices 0 to 2 are the door alarm
// numbers, 3 and 4 the power loss numbers. Changing it in one place alone would print numbers
// under the wrong labels.
ReadOutcome ReadSettings(StationSession& session, SettingsValues& values) {
    auto& phones = values.phones;
    return InTurn(session, {{NAME_SKZ_REG, std::span(&values.stationNumber, 1)},
                            {TIME_REGISTER, values.clockDate},
                            {PHONE_ALRM1_REG, phones[0]},
                            {PHONE_ALRM1_RG1, phones[1]},
                            {PHONE_ALRM1_RG2, phones[2]},
                            {PHONE_VOLT1_REG, phones[3]},
                            {PHONE_VOLT1_RG1, phones[4]},
                            {PWR_COUNT_L, values.energy},
                            {PERIOD_ARCHREFRESH, std::span(&values.archivePeriod, 1)}});
}

Fields SettingsFields(const SettingsValues& values) {
    // A phone number is packed in three registers, which are unpacked together.
    const auto phone = [&values](std::size_t i) {
        const auto& p = values.phones[i];
        return UnpackPhone(p[0], p[1], p[2]);
    };
    return {
        StationNumberField(values.stationNumber),
        Text("station_time", "Station clock", UnpackDecimalPair(values.clockDate[0], ':')),
        Text("station_date", "Station date (day.month)",
             UnpackDecimalPair(values.clockDate[1], '.')),
        Text("phone_door_1", "Door alarm phone 1", phone(0)),
        Text("phone_door_2", "Door alarm phone 2", phone(1)),
        Text("phone_door_3", "Door alarm phone 3", phone(2)),
        Text("phone_power_1", "Power loss alarm phone 1", phone(3)),
        Text("phone_power_2", "Power loss alarm phone 2", phone(4)),
        Number("energy_kwh", "Energy, kWh",
               std::to_string(EnergyWholeKwh(values.energy[0], values.energy[1]))),
        Number("archive_period_s", "Archiving period, s", std::to_string(values.archivePeriod)),
    };
}

Field StationNumberField(std::int32_t stationNumber) {
    return Number("station_number", "Station number", std::to_string(stationNumber));
}

// Sends hour and minute to TIME_REGISTER and day and month to the register after it; the year is
// not sent. A failed write ends the work at once, so when the second fails the station has already
// accepted the new time but not the date.
ClockWrite WriteStationClock(StationSession& session) {
    using namespace ModBusDef;
    ClockWrite clock;
    // One reading of the PC's clock for both registers: time and date belong together.
    const QDateTime now = QDateTime::currentDateTime();
    clock.written = {PackClock(now.time().hour(), now.time().minute()),
                     PackDate(now.date().day(), now.date().month())};
    for (std::size_t i = 0; i < clock.written.size(); ++i) {
        const auto reg = TIME_REGISTER + static_cast<std::int32_t>(i);
        if (const auto outcome = WriteRegister(session, reg, clock.written[i]);
            outcome.result != ReadResult::Ok) {
            clock.result = outcome.result;
            clock.failure = Describe(outcome);
            return clock;
        }
    }
    // One request fetches both registers into readBack. They are not compared with `written` here;
    // both are in the result for the caller. If this read fails, the two writes have still been
    // accepted.
    if (const auto outcome = ReadRegisters(session, TIME_REGISTER, clock.readBack);
        outcome.result != ReadResult::Ok) {
        clock.result = outcome.result;
        clock.failure = Describe(outcome);
    }
    return clock;
}

} // namespace skz::cli
