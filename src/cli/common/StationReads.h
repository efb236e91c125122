#pragma once

// The station's values as skzctl reads them: each read one exchange of the request runner
// (function 3, slave 10), the reads of a command one after the other until one fails, and
// the values decoded as the windows show them.

#include "cli/common/OutputForms.h"
#include "link/session/StationSession.h"
#include "proto/modbus/AnswerFault.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace skz::cli {

enum class ReadResult { Ok, NoAnswer, Rejected };

struct ReadOutcome {
    ReadResult result = ReadResult::Ok;
    std::int32_t failedRegister = 0; // the first register of the exchange that failed
    AnswerCheck answer;              // Rejected: why
    bool write = false;              // the exchange that failed was a write
};

// "no answer to the read of register 31", "the answer to the write of register 62 was
// rejected: exception 2, illegal data address" and the like.
std::string Describe(const ReadOutcome& outcome);

// Registers reg .. reg + values.size() - 1.
ReadOutcome ReadRegisters(StationSession& session, std::int32_t reg,
                          std::span<std::int32_t> values);
// One register written (function 6).
ReadOutcome WriteRegister(StationSession& session, std::int32_t reg, std::int32_t value);

struct LiveValues {
    std::array<std::int32_t, 5> module{};         // registers 1..5
    std::array<std::int32_t, 5> power{};          // registers 31..35
    std::int32_t temperature = 0;                 // register 58
    std::array<std::int32_t, 3> potentialStats{}; // registers 59..61
};

// Registers 1..5, 31..35, 58, and 59..61: counts the station is known to answer.
ReadOutcome ReadLive(StationSession& session, LiveValues& values);
// As the live window shows them: the status texts, hundredths, the potential with its sign
// rule (the 10-minute figures unsigned), the energy counter in kWh, the door.
Fields LiveFields(const LiveValues& values);

struct SettingsValues {
    std::int32_t stationNumber = 0;                      // register 42
    std::array<std::int32_t, 2> clockDate{};             // registers 62, 63
    std::array<std::array<std::int32_t, 3>, 5> phones{}; // registers 43..57
    std::array<std::int32_t, 2> energy{};                // registers 33, 34
    std::int32_t archivePeriod = 0;                      // register 41
};

ReadOutcome ReadSettings(StationSession& session, SettingsValues& values);
// As the settings window shows them; the archiving period in seconds.
Fields SettingsFields(const SettingsValues& values);

Field StationNumberField(std::int32_t stationNumber);

// The PC's clock written to the station: time (register 62) and date (63), then read back.
struct ClockWrite {
    std::array<std::int32_t, 2> written{};
    std::array<std::int32_t, 2> readBack{};
    // NoAnswer or Rejected when a write or the read-back failed, with the failure told.
    ReadResult result = ReadResult::Ok;
    std::string failure;
};

ClockWrite WriteStationClock(StationSession& session);

} // namespace skz::cli
