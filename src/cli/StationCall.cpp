/*
 * Carries one call from opening the port to closing it. Dial notes how far it got in portOpen_ and
 * mayBeUp_, and End undoes those steps in reverse, hanging up while the port is still open.
 */
#include "cli/StationCall.h"

#include "cli/StopSignals.h"
#include "link/modem/ModemCntrl.h"
#include "link/serial/DataRead.h"

namespace skz::cli {

std::string PortProblem(const std::string& port) {
    const PortOpenFailure& failure = LastPortOpenFailure();
    std::string text = "cannot open port " + port;
    // The device is added only when it differs from the name the user gave.
    if (failure.device != port) {
        text += " (" + failure.device + ")";
    }
    if (!failure.reason.empty()) {
        text += ": " + failure.reason;
    }
    if (failure.accessDenied) {
        const std::string group = failure.deviceGroup.empty() ? "dialout" : failure.deviceGroup;
        text += "; to use it, join the group \"" + group +
                "\" that owns the device (sudo "
                "usermod -aG " +
                group + " $USER, then log in again)";
    }
    return text;
}

StationCall::~StationCall() {
    End();
}

CallResult StationCall::Dial(const CallTarget& target) {
    problem_.clear();
    if (!OpenPort(target.port, target.speed)) {
        problem_ = PortProblem(target.port);
        return CallResult::PortFailed;
    }
    portOpen_ = true;
    const std::int32_t connected = ConnectModem(target.phone);
    // Asked before the dial's result, because a dial cut short may leave a call up whatever it
    // returned; mayBeUp_ makes End hang up.
    if (StopSignal() != 0) {
        mayBeUp_ = true;
        problem_ = "stopped while dialling " + target.phone;
        return CallResult::Stopped;
    }
    if (connected == 1) {
        mayBeUp_ = true;
        return CallResult::Connected;
    }
    problem_ = connected < 0 ? "the modem on " + target.port + " does not answer \"AT\" with \"OK\""
                             : "the call to " + target.phone + " did not connect";
    return CallResult::NotConnected;
}

void StationCall::End() {
    if (mayBeUp_) {
        // While this object lives, LineWaitsCut answers false even after a stop signal, so the
        // hang-up is not cut short by it.
        const HangingUp hangingUp;
        DisconnectModem();
        mayBeUp_ = false;
    }
    if (portOpen_) {
        ClosePort();
        portOpen_ = false;
    }
}

} // namespace skz::cli
