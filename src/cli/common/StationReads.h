#pragma once

// The station's values and failures in skzctl's words: each value as the windows show it,
// and what failed in a sentence.

#include "cli/common/OutputForms.h"
#include "station/values/StationValues.h"

#include <string>

namespace skz::cli {

// "no answer to the read of register 31", "the answer to the write of register 62 was
// rejected: exception 2, illegal data address" and the like.
std::string Describe(const ReadOutcome& outcome);

// As the live window shows them: the status texts, hundredths, the potential with its sign
// rule (the 10-minute figures unsigned), the energy counter in kWh, the door.
Fields LiveFields(const LiveValues& values);

// As the settings window shows them; the archiving period in seconds.
Fields SettingsFields(const SettingsValues& values);

Field StationNumberField(std::int32_t stationNumber);

} // namespace skz::cli
