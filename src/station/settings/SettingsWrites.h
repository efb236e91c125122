#pragma once

// The station's settings written as the windows and skzctl write them: a group of register
// writes that belong together (an alarm phone's three registers, the counter's two, the
// clock's), every one sent in each attempt, and the PC's clock packed for the station.

#include "link/modbus/MbusRequest.h"
#include "link/session/StationSession.h"
#include "proto/station/SettingsRules.h"
#include "station/values/StationValues.h"

#include <QDateTime>
#include <cstdint>
#include <span>
#include <vector>

namespace skz {

struct WritesOutcome {
    // The attempt's result as the repeat rules take it: 1 every write accepted, -1 any had
    // no answer, else 0.
    std::int32_t result = 1;
    // The first write that failed; Ok when none did.
    ReadOutcome firstFailure;
};

WritesOutcome WriteSettings(StationSession& session, std::span<const RegisterWrite> writes,
                            const RequestDriver& drive = RunToEnd);

// Which of the station's clock registers a write sets: the time of day (register 62, hours
// and minutes), the date (register 63, day and month), or both from one reading of the PC's
// clock. Seconds and the year are not sent. Both registers are write-only: nothing is read
// back.
enum class ClockPart { Time, Date, TimeAndDate };

std::vector<RegisterWrite> ClockWrites(const QDateTime& now, ClockPart part);

struct ClockWrite {
    std::vector<RegisterWrite> written;
    WritesOutcome outcome;
};

// The clock registers of `part` written from `now`, the PC's time of the attempt.
ClockWrite WriteClock(StationSession& session, const QDateTime& now, ClockPart part,
                      const RequestDriver& drive = RunToEnd);

} // namespace skz
