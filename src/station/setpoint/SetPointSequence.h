#pragma once

// The set-point sequence that the live window and `skzctl set setpoint` share: the status
// word, the reference-electrode check, the door, the set-point scaled for the stabilisation
// mode, and its write to register 5. Each face makes the exchanges with its own repeat rule
// and shows what comes back in its own words.

#include "proto/station/LiveRules.h"
#include "proto/station/RegisterMap.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace skz {

// One register read by a face: its value, or none when the read failed or was given up.
using RegisterRead = std::function<std::optional<std::int32_t>()>;

struct StationStatusSteps {
    // The status word (register 1).
    RegisterRead readStatus;
    // The status word read and decoded.
    std::function<void(const StatusTexts& texts)> showStatus;
    // The values the reference-electrode check looks at, as the face has them; empty when
    // the face makes no such check.
    ElectrodeValue electrodeValue;
    std::function<void()> showElectrodeAlarm;
    // The door (register 35); empty when the face does not read it.
    RegisterRead readDoor;
    std::function<void(bool open)> showDoor;
};

struct SetPointSteps {
    StationStatusSteps status;
    // Whether the set-point goes on, in the mode decoded before, when the status word could
    // not be read.
    bool goOnWithoutStatus = false;
    // The set-point the user asked for; none stops the sequence.
    std::function<std::optional<double>()> typed;
    // The set-point scaled, before it is written.
    std::function<void(const SetPoint& point)> showPoint;
    // Writes register 5: 1 accepted, otherwise failed or given up.
    std::function<std::int32_t(std::int32_t taskValue)> writeTask;
};

enum class StatusEnd {
    Read,       // the status word was read and judged
    NotRead,    // the status word could not be read
    NotANumber, // a value the electrode check looks at is not a number: the sequence stops
};

// The status word, then the electrode check when the status word allows it, then the door
// (read whatever the status read gave, unless the check stopped the sequence). `mode` is the
// stabilisation mode in force: a status word that names one replaces it.
StatusEnd ReadStationStatus(const StationStatusSteps& steps, std::int32_t& mode);

// ReadStationStatus, then the set-point scaled for the mode and written. The write's result,
// or none when the sequence stopped before it.
std::optional<std::int32_t> SendSetPoint(const SetPointSteps& steps, std::int32_t& mode);

} // namespace skz
