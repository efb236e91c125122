/*
 * Wraps single register exchanges with the station and turns their numeric results into outcomes
 * that name the register and the reason. ReadLive and ReadSettings list their blocks as spans over
 * the caller's struct, and InTurn reads them in that order through ReadRegisters. RequestResult
 * goes the other way, from an outcome back to the number.
 */
#include "station/values/StationValues.h"

#include "proto/modbus/ModBusDef.h"

#include <initializer_list>

namespace skz {

namespace {

using namespace ModBusDef;

// The span points into the caller's values, so a block that is read lands there directly.
struct Read {
    std::int32_t firstRegister;
    std::span<std::int32_t> values;
};

// Runs the reads in turn and stops at the first that fails.
ReadOutcome InTurn(StationSession& session, std::initializer_list<Read> reads) {
    for (const auto& read : reads) {
        const auto outcome = ReadRegisters(session, read.firstRegister, read.values);
        // Blocks after the failed one are not requested, so their fields keep what they held,
        // while earlier ones may already be new.
        if (outcome.result != ReadResult::Ok) {
            return outcome;
        }
    }
    // Success is the default outcome: Ok with register 0, not the last register read.
    return {};
}

// 1 becomes Ok, 0 Rejected with the answer's fault, and any other number NoAnswer.
// `failedRegister` is filled on success too, so look at `result` first.
ReadOutcome OutcomeOf(const ExchangeResult& exchange, std::int32_t reg, bool write) {
    if (exchange.result == 1) {
        return {ReadResult::Ok, reg, {}, write};
    }
    return {exchange.result == 0 ? ReadResult::Rejected : ReadResult::NoAnswer, reg,
            exchange.answer, write};
}

} // namespace

std::int32_t RequestResult(const ReadOutcome& outcome) {
    switch (outcome.result) {
    case ReadResult::Ok:
        return 1;
    case ReadResult::Rejected:
        return 0;
    case ReadResult::NoAnswer:
        break;
    }
    return -1;
}

ReadOutcome ReadRegisters(StationSession& session, std::int32_t reg, std::span<std::int32_t> values,
                          const RequestDriver& drive) {
    return OutcomeOf(RunCheckedRequest(session, STATION_ADDRESS, HOLDING_REG_READ, reg,
                                       static_cast<std::int32_t>(values.size()), values, drive),
                     reg, false);
}

ReadOutcome WriteRegister(StationSession& session, std::int32_t reg, std::int32_t value,
                          const RequestDriver& drive) {
    // The request takes a span, so the single value goes in through a local array of one.
    std::array<std::int32_t, 1> values = {value};
    return OutcomeOf(
        RunCheckedRequest(session, STATION_ADDRESS, HOLDING_REG_WRITE, reg, 1, values, drive), reg,
        true);
}

ReadOutcome ReadLive(StationSession& session, LiveValues& values) {
    return InTurn(session, {{MODUL_1_STATUS, values.module},
                            {POWER_VOLTAG, values.power},
                            {TEMPERATURE_REG, std::span(&values.temperature, 1)},
                            {MEAN_POTENCIAL, values.potentialStats}});
}

// The five phones take registers 43 to 57 in five exchanges of three, so a failure names the first
// register of the block concerned, such as 46 for the second.
ReadOutcome ReadSettings(StationSession& session, SettingsValues& values) {
    auto& phones = values.phones;
    return InTurn(session, {{NAME_SKZ_REG, std::span(&values.stationNumber, 1)},
                            {PHONE_ALRM1_REG, phones[0]},
                            {PHONE_ALRM1_RG1, phones[1]},
                            {PHONE_ALRM1_RG2, phones[2]},
                            {PHONE_VOLT1_REG, phones[3]},
                            {PHONE_VOLT1_RG1, phones[4]},
                            {PWR_COUNT_L, values.energy},
                            {PERIOD_ARCHREFRESH, std::span(&values.archivePeriod, 1)}});
}

} // namespace skz
