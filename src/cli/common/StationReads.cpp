#include "cli/common/StationReads.h"

#include "proto/modbus/ModBusDef.h"
#include "proto/station/LiveFields.h"
#include "proto/station/RegisterMap.h"

#include <algorithm>
#include <cstdio>

namespace skz::cli {

namespace {

using namespace ModBusDef;

// The text the live window shows for the state until a status word says on or fault.
constexpr const char* STATE_BEFORE_DECODING = "Выключено";

std::string Hex4(std::int32_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(word & 0xFFFF));
    return text;
}

} // namespace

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

// The live values read, by register number.
using LiveWords = std::array<std::int32_t, MIN_POTENCIAL + 1>;

LiveWords ByRegister(const LiveValues& values) {
    LiveWords words{};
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
    const auto number = [&words](LiveValue value, const char* key, const char* label) {
        const LiveField& field = LiveFieldOf(value);
        return Number(key, label,
                      LiveFieldText(field, std::span(words).subspan(field.reg, field.count), "."));
    };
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

Fields SettingsFields(const SettingsValues& values) {
    const auto phone = [&values](std::size_t i) {
        const auto& p = values.phones[i];
        return UnpackPhone(p[0], p[1], p[2]);
    };
    return {
        StationNumberField(values.stationNumber),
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

} // namespace skz::cli
