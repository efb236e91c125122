/*
 * Carries out a call to a station and words what went wrong. The session gets its device factory
 * and trace first, since opening the port depends on them; Dial then opens the port and dials
 * through the connection cycle, leaving a CallResult and, on failure, a sentence in problem_.
 * Ending the call goes through the same cycle, from End or from the destructor.
 */
#include "cli/common/StationCall.h"

#include "cli/common/StopAwareDevice.h"
#include "cli/common/StopSignals.h"
#include "link/modem/ModemCntrl.h"
#include "link/serial/SystemSerialDevice.h"

namespace skz::cli {

namespace {

// ": BUSY after 12 s", or ": no answer within 90 s".
std::string DialOutcome(const DialReport& dial) {
    // Adding 500 before the division rounds to the nearest second: 12499 ms gives 12, 12500 ms
    // gives 13.
    const auto seconds = std::to_string((dial.waited.count() + 500) / 1000);
    if (dial.outcome.empty()) {
        return ": no answer within " + seconds + " s";
    }
    return ": " + dial.outcome + " after " + seconds + " s";
}

} // namespace

void UseLine(StationSession& session, const LineChoice& choice) {
    std::function<bool()> stopAsked = choice.stopAsked;
    if (!stopAsked) {
        stopAsked = [] { return StopSignal() != 0; };
    }
    // The factory holds the session by reference, so it must not be used after the session is
    // gone; the device maker and the stop question are copied, so `choice` itself may go.
    session.UseDevice([&session, device = choice.device, stopAsked] {
        return std::make_unique<StopAwareDevice>(
            device ? device() : MakeSystemSerialDevice(),
            [&session, stopAsked] { return stopAsked() && !session.HangingUp(); });
    });
    session.UseTrace(choice.trace);
}

std::string PortNamed(const StationSession& session, const std::string& port) {
    const std::string& device = session.LastPortDevice();
    return device == port ? port : port + " (" + device + ")";
}

std::string PortProblem(const StationSession& session, const std::string& port) {
    const PortOpenFailure& failure = session.LastPortOpenFailure();
    std::string text = "cannot open port " + PortNamed(session, port);
    if (!failure.reason.empty()) {
        text += ": " + failure.reason;
    }
    if (failure.inUse) {
        text += "; the port is in use by another program";
        if (!failure.holder.empty()) {
            text += " (" + failure.holder + ")";
        }
    }
    if (failure.joiningGroupHelps) {
        const std::string& group = failure.deviceGroup;
        text += "; to use it, join the group \"" + group +
                "\" that owns the device (sudo "
                "usermod -aG " +
                group + " $USER, then log in again)";
    }
    return text;
}

StationCall::StationCall(const LineChoice& line) {
    UseLine(session_, line);
}

StationCall::~StationCall() {
    End();
}

CallResult StationCall::Dial(const CallTarget& target) {
    // A second Dial must not show the sentence of an earlier failure.
    problem_.clear();
    if (!cycle_.Open(target.port, target.speed)) {
        problem_ = PortProblem(session_, target.port);
        return CallResult::PortFailed;
    }
    const std::int32_t connected =
        cycle_.Dial([this, &target] { return ConnectModem(session_, target.phone); });
    // Looked at before the dial's result, so a stop wins even over a call that has just connected.
    // The cycle is told that the call may be up, so that End hangs up.
    if (StopSignal() != 0) {
        cycle_.MayBeUp();
        problem_ = "stopped while dialling " + target.phone;
        return CallResult::Stopped;
    }
    if (connected == 1) {
        return CallResult::Connected;
    }
    // A negative result means that the modem itself gave no OK; the remaining ones mean that the
    // call did not connect, and the dial's outcome and waiting time are added.
    problem_ = connected < 0 ? "the modem on " + PortNamed(session_, target.port) +
                                   " does not answer \"AT\" with \"OK\""
                             : "the call to " + target.phone + " did not connect" +
                                   DialOutcome(session_.LastDial());
    return CallResult::NotConnected;
}

void StationCall::End() {
    cycle_.End();
}

} // namespace skz::cli
