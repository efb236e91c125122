// ussd: the balance request of the hidden "Состояние" button: the modem asked in command
// mode (no dial), the network's answer shown as the balance window shows it.

#include "cli/commands/Commands.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/StopSignals.h"
#include "link/modem/UssdRequest.h"
#include "link/serial/DataRead.h"
#include "proto/modem/UssdAnswer.h"
#include "proto/presets/PresetFile.h"

#include <chrono>

namespace skz::cli {

namespace {

using namespace std::chrono_literals;

// How long the network's answer is waited for, as in the balance window.
constexpr auto ANSWER_WAIT = 60s;
// The longest single wait for a byte, so that a stop signal is seen in time.
constexpr auto BYTE_WAIT = 200ms;

void Print(const Console& console, const UssdPiece& piece) {
    console.out << piece.text;
    if (piece.newLine) {
        console.out << "\n" << USSD_NEXT_LINE_START;
    }
    console.out << std::flush;
}

// Shows the answer as it comes, until its "+CUSD:" line is complete or the wait is over.
UssdAnswer ShowAnswer(const Console& console) {
    UssdAnswer answer;
    const auto deadline = SerialPort->Now() + ANSWER_WAIT;
    while (!answer.Complete() && StopSignal() == 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SerialPort->Now());
        if (left <= 0ms) {
            break;
        }
        const Byte byte =
            SerialPort->RecvByte(std::min(left, std::chrono::milliseconds(BYTE_WAIT)));
        if (SerialPort->LastError() == BlockSerial::ErrOk) {
            Print(console, answer.Take(byte));
        }
    }
    Print(console, answer.Flush());
    return answer;
}

} // namespace

int RunUssd(const Invocation& invocation, const Console& console) {
    std::string code;
    try {
        code = invocation.Has("code") ? invocation.Value("code") : ReadUssdNumber(PRESET_FILE_NAME);
    } catch (const std::exception& error) {
        console.Error(std::string(PRESET_FILE_NAME) + ": " + error.what());
        return EXIT_FAILED;
    }
    const auto request = UssdCommand(code);
    if (!request) {
        console.Error("the USSD code \"" + code + "\" is not 1 to " +
                      std::to_string(MAX_USSD_CODE) + " characters of digits, '*' and '#'");
        return invocation.Has("code") ? EXIT_USAGE : EXIT_FAILED;
    }
    const std::string port = invocation.Value("port");
    if (!OpenPort(port, invocation.Value("speed", DEFAULT_SPEED))) {
        console.Error(PortProblem(port));
        return EXIT_PORT;
    }
    const UssdSent sent = SendUssdRequest(*request);
    if (sent != UssdSent::Accepted) {
        ClosePort();
        console.Error(sent == UssdSent::NoModem
                          ? "the modem on " + PortNamed(port) +
                                " does not answer \"AT\" with \"OK\""
                          : "the modem did not accept the request for " + code);
        return AfterStop(EXIT_FAILED);
    }
    const UssdAnswer answer = ShowAnswer(console);
    ClosePort();
    if (answer.Answered()) {
        console.out << "\n";
    }
    console.out << answer.ClosingLine() << "\n" << std::flush;
    if (StopSignal() != 0) {
        console.Error("stopped");
        return AfterStop(EXIT_FAILED);
    }
    return answer.Answered() ? EXIT_DONE : EXIT_FAILED;
}

} // namespace skz::cli
