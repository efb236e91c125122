#pragma once

// Dialling the station through the GSM modem and hanging up, by AT commands on a session's
// open serial port. Both block the calling thread until they have finished.

#include "link/session/StationSession.h"

#include <cstdint>
#include <string_view>

namespace skz {

// Command texts as handed to the AT operation, which appends one CR.
inline constexpr std::string_view AT_TEST = "AT\r\n";
inline constexpr std::string_view ATE0 = "ATE0\r\n";
inline constexpr std::string_view DTR_SET = "AT&D1\r\n";
inline constexpr std::string_view DCD_SET = "AT&C1\r\n";
inline constexpr std::string_view DIS = "ATH\r\n";
inline constexpr std::string_view DIS_SECOND_FORM = "ATH\r\n0";
inline constexpr std::string_view DIAL_PREFIX = "ATD";
// Written raw, twice, over the call before hanging up: tells the station the call ends.
inline constexpr std::string_view STATION_NOTICE{"DISCONNECT\r\n\0", 13};

// How often a set-up or hang-up command is sent before the modem counts as not answering.
inline constexpr int MAX_COMMAND_ATTEMPTS = 6;

// 1 connected; 0 the set-up was accepted but the call did not connect (or the phone text
// holds a control character and nothing was sent); -1 the modem did not answer "OK" to
// the first "AT", to a set-up command within MAX_COMMAND_ATTEMPTS, or to the readiness
// probe. How the dial ended is noted in the session (LastDial).
std::int32_t ConnectModem(StationSession& session, std::string_view phoneNumber);

// Ends a dial that is still undecided: one CR, which a modem takes as the end of a dial in
// progress. A CONNECT that crossed it means the call came up after all: it is hung up at
// once, so that no billed call stays up behind a failed connection.
void EndUndecidedDial(StationSession& session);

// 1 when the modem answers "OK" to the final "AT" after the hang-up, else 0. The session
// counts as hanging up meanwhile.
std::int32_t DisconnectModem(StationSession& session);

} // namespace skz
