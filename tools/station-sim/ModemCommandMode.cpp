/*
 * Plays a modem's side of the command dialogue, one received byte at a time. Receive echoes and
 * gathers bytes until CR, then hands the upper-cased line to Execute, which fills in text to send
 * at once and at most one answer to send later. Nothing here waits or changes mode: the caller has
 * to time the deferred answer and act on its flags. The echo setting and the dial counts last from
 * one command to the next.
 */
#include "station-sim/ModemCommandMode.h"

#include <algorithm>
#include <cctype>

namespace skz::sim {

namespace {

constexpr std::string_view OK_LINE = "\r\nOK\r\n";
constexpr std::string_view ERROR_LINE = "\r\nERROR\r\n";
constexpr std::string_view BUSY_LINE = "\r\nBUSY\r\n";

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// AT&Dn or AT&Cn with one digit n.
bool IsLineSetting(const std::string& command) {
    return command.size() == 5 && command.starts_with("AT&") &&
           (command[3] == 'D' || command[3] == 'C') && IsDigit(command[4]);
}

std::optional<DeferredAnswer> DialAnswer(const ModemOptions& options, const std::string& number,
                                         std::int32_t dialOfNumber) {
    const auto& busy = options.busyNumbers;
    const auto& later = options.answerOnAttempt;
    // With the entry N=3, dials 1 and 2 of N are below 3 and get BUSY; dial 3 falls through to the
    // configured outcome.
    const auto answersLater = std::find_if(later.begin(), later.end(), [&](const auto& entry) {
        return entry.first == number && dialOfNumber < entry.second;
    });
    if (std::find(busy.begin(), busy.end(), number) != busy.end() || answersLater != later.end()) {
        return DeferredAnswer{options.dialDelay, std::string(BUSY_LINE), false, true};
    }
    switch (options.dial) {
    case DialOutcome::Connect:
        return DeferredAnswer{options.dialDelay, std::string(CONNECT_LINE), true, true};
    case DialOutcome::Busy:
        return DeferredAnswer{options.dialDelay, std::string(BUSY_LINE), false, true};
    case DialOutcome::NoCarrier:
        return DeferredAnswer{options.dialDelay, std::string(NO_CARRIER_LINE), false, true};
    // Both leave the answer empty, so the dial stays undecided until something outside this class
    // ends it.
    case DialOutcome::Silent:
    case DialOutcome::LateConnect:
        break;
    }
    return std::nullopt;
}

} // namespace

ModemCommandMode::ModemCommandMode(ModemOptions options) : options_(std::move(options)) {
    for (auto& command : options_.errorOn) {
        command = Upper(command);
    }
}

CommandModeOutput ModemCommandMode::Receive(Byte byte) {
    CommandModeOutput out;
    if (options_.noModem) {
        return out;
    }
    // Echo comes before the filtering, so CR, LF and NUL are echoed too, and so is the CR that
    // ends ATE0.
    if (echo_) {
        out.immediate.push_back(static_cast<char>(byte));
    }
    // NUL never belongs to a command: the station notice that ends with one may reach
    // the modem after it has left data mode.
    if (byte == ModBusDef::LF || byte == 0) {
        return out;
    }
    if (byte != ModBusDef::CR) {
        line_.Append(byte);
        return out;
    }
    const bool overflowed = line_.Overflowed();
    const std::string command = Upper(line_.Text());
    line_.Clear();
    if (!overflowed && command.starts_with("AT")) {
        Execute(command, out);
    }
    return out;
}

void ModemCommandMode::Execute(const std::string& command, CommandModeOutput& out) {
    // Checked first so that a refused command has no effect: a refused ATE0 leaves echo on and a
    // refused dial is not counted.
    if (std::find(options_.errorOn.begin(), options_.errorOn.end(), command) !=
        options_.errorOn.end()) {
        out.immediate += ERROR_LINE;
        return;
    }
    if (command == "AT" || command == "ATH" || command == "ATH0" || IsLineSetting(command)) {
        out.immediate += OK_LINE;
    } else if (command == "ATE0" || command == "ATE1") {
        echo_ = command == "ATE1";
        out.immediate += OK_LINE;
    } else if (command.starts_with("ATD") && command.size() > 3) {
        out.dialled = command.substr(3);
        // The count is raised before the lookup, so a number's first dial is 1.
        out.deferred = DialAnswer(options_, *out.dialled, ++dials_[*out.dialled]);
    } else if (command.starts_with("AT+CUSD=")) {
        out.immediate += OK_LINE;
        if (!options_.ussdSilent) {
            const std::string line = "\r\n+CUSD: 0,\"" + options_.ussdText + "\"," +
                                     std::to_string(options_.ussdScheme) + "\r\n";
            out.deferred = DeferredAnswer{options_.ussdDelay, line, false};
        }
    } else {
        out.immediate += ERROR_LINE;
    }
}

} // namespace skz::sim
