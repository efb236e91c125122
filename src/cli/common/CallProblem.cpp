/*
 * Builds the sentences for a port that did not open and a call that did not connect. DialProblem
 * picks the sentence by the call's result and hands a port failure to PortProblem, so both read
 * alike.
 */
#include "cli/common/CallProblem.h"

namespace skz::cli {

namespace {

// ": BUSY after 12 s", or ": no answer within 90 s".
std::string DialOutcome(const DialReport& dial) {
    // Adding 500 before the division rounds to the nearest second: 11600 gives 12, 11400 gives 11.
    const auto seconds = std::to_string((dial.waited.count() + 500) / 1000);
    if (dial.outcome.empty()) {
        return ": no answer within " + seconds + " s";
    }
    return ": " + dial.outcome + " after " + seconds + " s";
}

} // namespace

std::string PortNamed(const std::string& port, const std::string& device) {
    return device == port ? port : port + " (" + device + ")";
}

std::string PortProblem(const std::string& port, const PortOpenFailure& failure) {
    std::string text = "cannot open port " + PortNamed(port, failure.device);
    if (!failure.reason.empty()) {
        text += ": " + failure.reason;
    }
    // The clauses from here on are independent and are appended in this order, so one message can
    // carry the reason, the holder and the group advice together.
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

std::string DialProblem(const DialFailure& failure) {
    const CallTarget& target = failure.target;
    switch (failure.result) {
    case CallResult::PortFailed:
        return PortProblem(target.port, failure.portFailure);
    case CallResult::Stopped:
        return "stopped while dialling " + target.phone;
    case CallResult::NotConnected:
        // A silent modem is told first, since no dial outcome is worth reporting then; DialOutcome
        // words only the other case.
        return failure.modemSilent
                   ? "the modem on " + PortNamed(target.port, failure.portDevice) +
                         " does not answer \"AT\" with \"OK\""
                   : "the call to " + target.phone + " did not connect" + DialOutcome(failure.dial);
    case CallResult::Connected:
        break;
    }
    return {};
}

} // namespace skz::cli
