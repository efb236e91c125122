/*
 * Runs one call over a connection cycle: Dial opens the port, dials and keeps in failure_ what
 * came of it, and End, which the destructor also calls, ends the cycle. UseLine puts a
 * StopAwareDevice under the session, so a stop cuts the waits of a dial under way.
 */
#include "station/call/StationCall.h"

#include "link/modem/ModemCntrl.h"
#include "link/serial/SystemSerialDevice.h"
#include "station/call/StopAwareDevice.h"

namespace skz {

void UseLine(StationSession& session, const LineChoice& choice) {
    session.UseDevice([&session, device = choice.device, stopAsked = choice.stopAsked] {
        // The session is held by reference and must outlive the device made here.
        return std::make_unique<StopAwareDevice>(
            device ? device() : MakeSystemSerialDevice(),
            [&session, stopAsked] { return stopAsked && stopAsked() && !session.HangingUp(); });
    });
    session.UseTrace(choice.trace);
}

StationCall::StationCall(const LineChoice& line) : line_(line) {
    UseLine(session_, line_);
}

StationCall::~StationCall() {
    End();
}

CallResult StationCall::Dial(const CallTarget& target) {
    failure_ = {};
    failure_.target = target;
    const auto ended = [this](CallResult result) {
        failure_.result = result;
        failure_.portDevice = session_.LastPortDevice();
        return result;
    };
    if (!cycle_.Open(target.port, target.speed)) {
        failure_.portFailure = session_.LastPortOpenFailure();
        return ended(CallResult::PortFailed);
    }
    const std::int32_t connected =
        cycle_.Dial([this, &target] { return ConnectModem(session_, target.phone); });
    // Asked before `connected` is looked at: the stop may have cut the dial with the line already
    // up, so the cycle is told and End hangs up.
    if (StopAsked()) {
        cycle_.MayBeUp();
        return ended(CallResult::Stopped);
    }
    if (connected == 1) {
        return ended(CallResult::Connected);
    }
    failure_.modemSilent = connected < 0;
    failure_.dial = session_.LastDial();
    return ended(CallResult::NotConnected);
}

void StationCall::End() {
    cycle_.End();
}

} // namespace skz
