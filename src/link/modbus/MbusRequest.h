#pragma once

// The request runner behind the request window: one Modbus exchange advanced one step per
// timer tick (build, send, prepare, receive, check), so that the window handles its
// messages (repaint, Escape) between the steps. Function code ANSW_ONLY sends nothing and
// only waits for a register answer that the station sends by itself.

#include "link/session/StationSession.h"
#include "proto/modbus/AnswerFault.h"
#include "proto/modbus/ModBusDef.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

namespace skz {

// The tick of the request window.
inline constexpr std::chrono::milliseconds PERIOD_TMR{5};
// The key that cancels a running request.
inline constexpr int ESC_KEY = 27;

class RequestRunner {
public:
    // The exchange runs on `session`'s line with its request state.
    explicit RequestRunner(StationSession& session) : session_(session) {}
    ~RequestRunner();
    RequestRunner(const RequestRunner&) = delete;
    RequestRunner& operator=(const RequestRunner&) = delete;

    // Takes the session's request state for one exchange. False, with the state and the
    // port left alone, when another exchange holds it, or when the request cannot pass through the
    // buffers (a count outside 0..MAX_REQUEST_VALUES or beyond the values given).
    bool Start(std::int32_t device, std::int32_t functionCode, std::int32_t registerAddress,
               std::int32_t count, std::span<const std::int32_t> values);

    // One tick: advances the exchange by one step. In the receive step it takes what has
    // already arrived, up to and including the first CR LF; a read that brings nothing
    // ends the tick (the time-out is the 201st empty read in a row, over as many ticks).
    void Step();
    // Escape: the next tick ends the exchange with -1.
    void Cancel();

    // The exchange is over (done, failed or cancelled): the window closes on this tick. A
    // runner that holds no exchange (not started, or finished) counts as ended.
    bool Ended() const;
    bool Cancelled() const { return cancelled_; }
    // The position of the progress bar, 0..100.
    std::int32_t Progress() const { return progress_; }
    // Why the answer was rejected; accepted while no answer has been checked.
    const AnswerCheck& Answer() const { return answer_; }

    // 1 valid answer, 0 answer rejected, -1 no answer, cancelled or nothing sent. Reads copy
    // the values received into `values` only when the answer was valid. Gives the shared
    // session's request state back.
    std::int32_t Finish(ValueArray values);

private:
    void Build();
    void Send();
    void Prepare();
    void Receive();
    void Check();
    void Advance();

    StationSession& session_;
    // The session's request state while this runner holds it.
    RequestState* state_ = nullptr;
    bool holding_ = false;
    bool cancelled_ = false;
    std::int32_t progress_ = 0;
    AnswerCheck answer_;
};

// Steps a started runner to the end of its exchange, each tick straight after the one before.
void RunToEnd(RequestRunner& runner);

// Runs a started exchange to its end: RunToEnd, or the request window.
using RequestDriver = std::function<void(RequestRunner&)>;

struct RequestOutcome {
    std::int32_t result = -1; // as RunRequest
    AnswerCheck answer;       // with result 0: why the answer was rejected
};

// One exchange, and why its answer was rejected when it was.
RequestOutcome RunCheckedRequest(StationSession& session, std::int32_t device,
                                 std::int32_t functionCode, std::int32_t registerAddress,
                                 std::int32_t count, ValueArray values,
                                 const RequestDriver& drive = RunToEnd);

// One exchange: 1 valid answer (reads fill values[0 .. count-1]), 0 answer rejected, -1 no
// answer, cancelled, nothing sent, or another exchange still running.
std::int32_t RunRequest(StationSession& session, std::int32_t device, std::int32_t functionCode,
                        std::int32_t registerAddress, std::int32_t count, ValueArray values,
                        const RequestDriver& drive = RunToEnd);

} // namespace skz
