#pragma once

// skzctl's words for a call that did not get through: the port that could not be opened,
// the modem that did not answer, the dial that did not connect.

#include "station/call/StationCall.h"

#include <string>

namespace skz::cli {

// The port as given, with the device it stood for when that differs: "COM1 (/dev/ttyS0)".
std::string PortNamed(const std::string& port, const std::string& device);

// Why `port` could not be opened, in a sentence for the user.
std::string PortProblem(const std::string& port, const PortOpenFailure& failure);

// Why the dial did not connect, in a sentence for the user; empty when it did.
std::string DialProblem(const DialFailure& failure);

} // namespace skz::cli
