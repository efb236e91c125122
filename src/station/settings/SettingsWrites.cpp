/*
 * Sends groups of register writes and sums up their result, with the clock as one such group.
 * WriteClock packs the time through ClockWrites, sends it through WriteSettings and returns both
 * what was sent and how it ended.
 */
#include "station/settings/SettingsWrites.h"

#include "proto/modbus/ModBusDef.h"
#include "proto/station/RegisterMap.h"

namespace skz {

WritesOutcome WriteSettings(StationSession& session, std::span<const RegisterWrite> writes,
                            const RequestDriver& drive) {
    WritesOutcome outcome;
    outcome.result = WriteTogether(writes, [&](std::int32_t reg, std::int32_t value) {
        const ReadOutcome one = WriteRegister(session, reg, value, drive);
        // `firstFailure` starts as Ok, which serves as the mark that nothing has failed yet; later
        // failures leave it alone.
        if (one.result != ReadResult::Ok && outcome.firstFailure.result == ReadResult::Ok) {
            outcome.firstFailure = one;
        }
        return RequestResult(one);
    });
    return outcome;
}

std::vector<RegisterWrite> ClockWrites(const QDateTime& now, ClockPart part) {
    using namespace ModBusDef;
    std::vector<RegisterWrite> writes;
    // TimeAndDate passes both tests, giving the time first and then the date, both from the same
    // `now`, so midnight cannot fall between them.
    if (part != ClockPart::Date) {
        writes.push_back({TIME_REGISTER, PackClock(now.time().hour(), now.time().minute())});
    }
    if (part != ClockPart::Time) {
        writes.push_back({DATE_REGISTER, PackDate(now.date().day(), now.date().month())});
    }
    return writes;
}

ClockWrite WriteClock(StationSession& session, const QDateTime& now, ClockPart part,
                      const RequestDriver& drive) {
    ClockWrite clock;
    clock.written = ClockWrites(now, part);
    clock.outcome = WriteSettings(session, clock.written, drive);
    return clock;
}

} // namespace skz
