/*
 * Holds one period together with the port opening it was noted under, so the note stops counting
 * once the port is closed or PortOpenings() has changed.
 */
#include "link/archive/CallPeriod.h"

#include "link/serial/DataRead.h"

namespace skz {

namespace {

struct NotedPeriod {
    std::uint64_t opening = 0;
    std::int32_t seconds = 0;
};

std::optional<NotedPeriod> noted;

} // namespace

void NotePeriodOfCall(std::int32_t seconds) {
    if (SerialPort) {
        noted = NotedPeriod{PortOpenings(), seconds};
    }
}

std::optional<std::int32_t> PeriodOfCall() {
    if (SerialPort && noted && noted->opening == PortOpenings()) {
        return noted->seconds;
    }
    return std::nullopt;
}

} // namespace skz
