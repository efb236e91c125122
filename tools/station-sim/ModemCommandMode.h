#pragma once

// The GSM modem in command mode: echo, line assembly and the answers to AT commands.

#include "station-sim/BoundedLine.h"
#include "station-sim/SimOptions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace skz::sim {

// The line a modem sends when the call has ended.
inline constexpr std::string_view NO_CARRIER_LINE = "\r\nNO CARRIER\r\n";
// The line of a dial that has connected.
inline constexpr std::string_view CONNECT_LINE = "\r\nCONNECT 9600\r\n";

// An answer the modem sends after a delay: the outcome of a dial or the USSD line.
struct DeferredAnswer {
    Milliseconds delay{};
    std::string text;
    // The answer connects the call: the modem enters data mode once it has sent it.
    bool connects = false;
    // The answer decides a dial (a character received before it aborts the dial).
    bool decidesDial = false;
};

struct CommandModeOutput {
    // Echo and answers, in the order they go out.
    std::string immediate;
    std::optional<DeferredAnswer> deferred;
    // The number of a dial command, as it was dialled.
    std::optional<std::string> dialled;
};

class ModemCommandMode {
public:
    explicit ModemCommandMode(ModemOptions options);

    CommandModeOutput Receive(Byte byte);

    // Forgets a half-received command line (the modem has just left or entered data mode).
    void ClearLine() { line_.Clear(); }

private:
    void Execute(const std::string& command, CommandModeOutput& out);

    ModemOptions options_;
    BoundedLine line_;
    bool echo_ = true;
    // Dials so far of each number, counted from 1.
    std::map<std::string, std::int32_t> dials_;
};

} // namespace skz::sim
