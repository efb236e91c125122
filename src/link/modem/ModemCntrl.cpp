#include "link/modem/ModemCntrl.h"

#include "link/serial/DataRead.h"

#include <algorithm>
#include <string>

namespace skz {

namespace {

// Sends the command until the modem answers "OK", at most `attempts` times.
bool CommandAccepted(std::string_view command, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        SerialPort->ATCommand(command);
        if (SerialPort->ATResult()) {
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

DialReport& Report() {
    static DialReport report;
    return report;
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

const DialReport& LastDialReport() {
    return Report();
}

void EndUndecidedDial() {
    if (!SerialPort) {
        return;
    }
    if (HasConnectLine(SerialPort->ATCommand({}))) {
        DisconnectModem();
    }
}

std::int32_t ConnectModem(std::string_view phoneNumber) {
    Report() = {};
    if (!SerialPort) {
        return -1;
    }
    if (!Dialable(phoneNumber)) {
        return 0;
    }
    if (!CommandAccepted(AT_TEST, 1)) {
        return -1;
    }
    for (const auto command : {ATE0, DTR_SET, DCD_SET, AT_TEST}) {
        if (!CommandAccepted(command, MAX_COMMAND_ATTEMPTS)) {
            return -1;
        }
    }
    SerialPort->DTR(true);
    const auto started = SerialPort->Now();
    const std::string answer =
        SerialPort->ATConnect(std::string(DIAL_PREFIX) + std::string(phoneNumber));
    const bool undecided = !SerialPort->ATResult() && SerialPort->LastError() != BlockSerial::ErrOk;
    Report() = {true, undecided ? std::string() : LastLine(answer),
                std::chrono::duration_cast<std::chrono::milliseconds>(SerialPort->Now() - started)};
    if (SerialPort->ATResult()) {
        return 1;
    }
    // The modem may still be dialling: the port must not close on a dial that can connect.
    if (undecided) {
        EndUndecidedDial();
    }
    return 0;
}

std::int32_t DisconnectModem() {
    if (!SerialPort) {
        return 0;
    }
    SerialPort->SendString(STATION_NOTICE);
    SerialPort->SendString(STATION_NOTICE);
    // With DTR mode 1 the modem leaves data mode on the drop and keeps the call.
    SerialPort->DTR(false);
    // Each step is tried even when the one before gave up: the call must not stay up.
    for (const auto command : {AT_TEST, DIS, DIS_SECOND_FORM}) {
        CommandAccepted(command, MAX_COMMAND_ATTEMPTS);
    }
    return CommandAccepted(AT_TEST, 1) ? 1 : 0;
}

} // namespace skz
