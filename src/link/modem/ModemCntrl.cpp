#include "link/modem/ModemCntrl.h"

#include <algorithm>
#include <string>

namespace skz {

namespace {

// Sends the command until the modem answers "OK", at most `attempts` times.
bool CommandAccepted(BlockSerial& port, std::string_view command, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        port.ATCommand(command);
        if (port.ATResult()) {
            return true;
        }
    }
    return false;
}

// A control character would end the dial command early and start another one.
bool Dialable(std::string_view phoneNumber) {
    return std::none_of(phoneNumber.begin(), phoneNumber.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// The last line of an answer text whose lines end in CR LF.
std::string LastLine(std::string_view answer) {
    while (answer.ends_with("\r\n")) {
        answer.remove_suffix(2);
    }
    const auto start = answer.rfind("\r\n");
    return std::string(start == std::string_view::npos ? answer : answer.substr(start + 2));
}

bool HasConnectLine(std::string_view answer) {
    return answer.starts_with("CONNECT") || answer.find("\r\nCONNECT") != std::string_view::npos;
}

} // namespace

void EndUndecidedDial(StationSession& session) {
    if (session.Port() == nullptr) {
        return;
    }
    if (HasConnectLine(session.Port()->ATCommand({}))) {
        DisconnectModem(session);
    }
}

std::int32_t ConnectModem(StationSession& session, std::string_view phoneNumber) {
    session.NoteDial({});
    if (session.Port() == nullptr) {
        return -1;
    }
    BlockSerial& port = *session.Port();
    if (!Dialable(phoneNumber)) {
        return 0;
    }
    if (!CommandAccepted(port, AT_TEST, 1)) {
        return -1;
    }
    for (const auto command : {ATE0, DTR_SET, DCD_SET, AT_TEST}) {
        if (!CommandAccepted(port, command, MAX_COMMAND_ATTEMPTS)) {
            return -1;
        }
    }
    port.DTR(true);
    const auto started = port.Now();
    const std::string answer = port.ATConnect(std::string(DIAL_PREFIX) + std::string(phoneNumber));
    const bool undecided = !port.ATResult() && port.LastError() != BlockSerial::ErrOk;
    session.NoteDial({true, undecided ? std::string() : LastLine(answer),
                      std::chrono::duration_cast<std::chrono::milliseconds>(port.Now() - started)});
    if (port.ATResult()) {
        return 1;
    }
    // The modem may still be dialling: the port must not close on a dial that can connect.
    if (undecided) {
        EndUndecidedDial(session);
    }
    return 0;
}

std::int32_t DisconnectModem(StationSession& session) {
    if (session.Port() == nullptr) {
        return 0;
    }
    const HangUpUnderway hangingUp(session);
    BlockSerial& port = *session.Port();
    port.SendString(STATION_NOTICE);
    port.SendString(STATION_NOTICE);
    // With DTR mode 1 the modem leaves data mode on the drop and keeps the call.
    port.DTR(false);
    // Each step is tried even when the one before gave up: the call must not stay up.
    for (const auto command : {AT_TEST, DIS, DIS_SECOND_FORM}) {
        CommandAccepted(port, command, MAX_COMMAND_ATTEMPTS);
    }
    return CommandAccepted(port, AT_TEST, 1) ? 1 : 0;
}

} // namespace skz
