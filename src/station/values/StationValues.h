#pragma once

// The station's registers read and written one exchange at a time (function 3 or 6, slave
// 10), the reads of a task one after the other until one fails, and what failed and why.
// Each exchange runs to its end straight away, or in the request window when a window
// passes it as the driver.

#include "link/modbus/MbusRequest.h"
#include "link/session/StationSession.h"
#include "proto/modbus/AnswerFault.h"

#include <array>
#include <cstdint>
#include <span>

namespace skz {

enum class ReadResult { Ok, NoAnswer, Rejected };

struct ReadOutcome {
    ReadResult result = ReadResult::Ok;
    std::int32_t failedRegister = 0; // the first register of the exchange that failed
    AnswerCheck answer;              // Rejected: why
    bool write = false;              // the exchange that failed was a write
};

// 1, 0 or -1, as the repeat rules take an exchange's result.
std::int32_t RequestResult(const ReadOutcome& outcome);

// Registers reg .. reg + values.size() - 1.
ReadOutcome ReadRegisters(StationSession& session, std::int32_t reg, std::span<std::int32_t> values,
                          const RequestDriver& drive = RunToEnd);
// One register written (function 6).
ReadOutcome WriteRegister(StationSession& session, std::int32_t reg, std::int32_t value,
                          const RequestDriver& drive = RunToEnd);

struct LiveValues {
    std::array<std::int32_t, 5> module{};         // registers 1..5
    std::array<std::int32_t, 5> power{};          // registers 31..35
    std::int32_t temperature = 0;                 // register 58
    std::array<std::int32_t, 3> potentialStats{}; // registers 59..61
};

// Registers 1..5, 31..35, 58, and 59..61: counts the station is known to answer.
ReadOutcome ReadLive(StationSession& session, LiveValues& values);

struct SettingsValues {
    std::int32_t stationNumber = 0;                      // register 42
    std::array<std::array<std::int32_t, 3>, 5> phones{}; // registers 43..57
    std::array<std::int32_t, 2> energy{};                // registers 33, 34
    std::int32_t archivePeriod = 0;                      // register 41
};

// The settings the station lets be read back. Its clock and date (registers 62, 63) are
// write-only: a station may refuse to read them.
ReadOutcome ReadSettings(StationSession& session, SettingsValues& values);

} // namespace skz
