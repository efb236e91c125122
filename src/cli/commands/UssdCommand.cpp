// ussd: the balance request of the hidden "Состояние" button: the modem asked in command
// mode (no dial), the network's text printed as a user reads it, or with --raw as the
// balance window shows the answer.

#include "cli/commands/Commands.h"
#include "cli/common/CallProblem.h"
#include "cli/common/ExitStatus.h"
#include "cli/common/StopSignals.h"
#include "link/modem/UssdRequest.h"
#include "link/modem/UssdWait.h"
#include "link/serial/DataRead.h"
#include "proto/modem/UssdAnswer.h"
#include "proto/modem/UssdText.h"
#include "proto/presets/PresetFile.h"

#include <chrono>

namespace skz::cli {

namespace {

using namespace std::chrono_literals;

// How long the network's answer is waited for, as in the balance window.
constexpr auto ANSWER_WAIT = 60s;

void Print(const Console& console, const UssdPiece& piece) {
    console.out << piece.text;
    if (piece.newLine) {
        console.out << "\n" << USSD_NEXT_LINE_START;
    }
    console.out << std::flush;
}

// The network's text as a user reads it; the modem's line as it came when it holds none.
void PrintText(const Console& console, const UssdAnswer& answer) {
    const auto text = answer.Complete() ? UssdText(answer.LastLine()) : std::nullopt;
    if (!text) {
        console.Error("the answer holds no text that can be read; the modem's line follows");
    }
    console.out << text.value_or(std::string(answer.LastLine())) << std::flush;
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
    StationSession session;
    UseLine(session, LineChoiceOf(invocation, console));
    if (!session.OpenPort(port, invocation.Value("speed", DEFAULT_SPEED))) {
        console.Error(PortProblem(port, session.LastPortOpenFailure()));
        return EXIT_PORT;
    }
    const UssdSent sent = SendUssdRequest(session, *request);
    if (sent != UssdSent::Accepted) {
        session.ClosePort();
        console.Error(sent == UssdSent::NoModem
                          ? "the modem on " + PortNamed(port, session.LastPortDevice()) +
                                " does not answer \"AT\" with \"OK\""
                          : "the modem did not accept the request for " + code);
        return AfterStop(EXIT_FAILED);
    }
    // --raw shows the answer as it comes, as the balance window shows it.
    const bool raw = invocation.Has("raw");
    const UssdAnswer answer = AwaitUssdAnswer(
        session, ANSWER_WAIT, [] { return StopSignal() != 0; },
        [&](const UssdPiece& piece) {
            if (raw) {
                Print(console, piece);
            }
        });
    session.ClosePort();
    if (answer.Answered()) {
        if (!raw) {
            PrintText(console, answer);
        }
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
