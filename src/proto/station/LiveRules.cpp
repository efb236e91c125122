/*
 * Reads the two register blocks of a tick through a function the caller supplies, and judges
 * alarms from the words. A failed read becomes an empty optional, which makes the mains and door
 * checks answer false. ReferenceElectrodeFailed does not consult ElectrodeCheckApplies, so the
 * caller has to ask that first.
 */
#include "proto/station/LiveRules.h"

#include "proto/modbus/ModBusDef.h"
#include "proto/station/RegisterMap.h"

namespace skz {

namespace {

std::optional<std::array<std::int32_t, POLL_COUNT>> ReadBlock(const BlockRead& read,
                                                              std::int32_t firstRegister) {
    std::array<std::int32_t, POLL_COUNT> values{};
    // A rejected answer (0) and no answer (-1) both end as none.
    if (read(firstRegister, values) > 0) {
        return values;
    }
    return std::nullopt;
}

} // namespace

bool PowerBlock::MainsLow() const {
    return values && (*values)[0] <= MAINS_LOST_AT;
}

bool PowerBlock::DoorOpen() const {
    return values && (*values)[4] != 0;
}

ModuleBlock ReadModuleBlock(const BlockRead& read) {
    return {ReadBlock(read, ModBusDef::MODUL_1_STATUS)};
}

PowerBlock ReadPowerBlock(const BlockRead& read) {
    return {ReadBlock(read, ModBusDef::POWER_VOLTAG)};
}

bool ElectrodeCheckApplies(std::int32_t statusWord, std::int32_t modeCntrVar) {
    return statusWord != NO_LINK_STATUS && modeCntrVar == POTENTIAL_MODE;
}

std::optional<bool> ReferenceElectrodeFailed(const ElectrodeValue& value) {
    for (const auto driven : {ElectrodeInput::Voltage, ElectrodeInput::Current}) {
        const auto figure = value(driven);
        if (!figure) {
            return std::nullopt;
        }
        // Written as a negation so that NaN, which compares false with everything, also rules the
        // alarm out. A voltage of 0 returns here without the current being asked for; 12 and 3 go
        // on to the potential.
        if (!(*figure > 0)) {
            return false;
        }
    }
    const auto potential = value(ElectrodeInput::Potential);
    if (!potential) {
        return std::nullopt;
    }
    return *potential == 0;
}

} // namespace skz
