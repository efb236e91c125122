#pragma once

// The archive console commands on a session's open port: writing a command line, and the clear
// command with its echo check.

#include "link/session/StationSession.h"
#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <span>

namespace skz {

// Builds the command line of `kind` into Msg and writes it byte by byte; returns the
// builder's result (the position of the LF, 0 when nothing was sent).
std::int32_t SendArchCommand(StationSession& session, std::span<Byte> Msg, std::int32_t kind);

// Sends the command line of kind `Command` (the program sends only the clear command) and
// returns the result of FindeClrArchAns, 0 when nothing was sent.
std::int32_t HistoryMsg(StationSession& session, std::int32_t Command);

// Collects the station's answer line (at most 250 characters, or until 302 empty reads
// in all) and gives 1 when it holds the echo of the command in Msg, else 0.
std::int32_t FindeClrArchAns(StationSession& session, std::span<const Byte> Msg);

} // namespace skz
