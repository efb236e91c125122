#include "station/archive/ArchivePeriod.h"

#include "link/modbus/ModBusMaster.h"
#include "proto/modbus/ModBusDef.h"

#include <array>

namespace skz {

namespace {

using namespace ModBusDef;

// One exchange of the period as the repeat rule counts it: a rejected answer is repeated
// at once, anything else that fails asks.
std::int32_t PeriodExchange(StationSession& session, std::int32_t functionCode,
                            std::array<std::int32_t, 10>& MReg) {
    return CommandControl(session, STATION_ADDRESS, functionCode, PERIOD_ARCHREFRESH, 1, MReg) != 0
               ? 1
               : -1;
}

} // namespace

std::optional<std::int32_t> ReadArchivePeriod(StationSession& session, const AskRepeat& repeat) {
    std::array<std::int32_t, 10> MReg{};
    if (RepeatAskingEachFailure([&] { return PeriodExchange(session, HOLDING_REG_READ, MReg); },
                                repeat) != 1) {
        return std::nullopt;
    }
    session.NotePeriodOfCall(MReg[0]);
    return MReg[0];
}

bool WriteArchivePeriod(StationSession& session, std::int32_t seconds, const AskRepeat& repeat) {
    std::array<std::int32_t, 10> MReg{};
    MReg[0] = seconds;
    if (RepeatAskingEachFailure([&] { return PeriodExchange(session, HOLDING_REG_WRITE, MReg); },
                                repeat) != 1) {
        return false;
    }
    session.NotePeriodOfCall(seconds);
    return true;
}

} // namespace skz
