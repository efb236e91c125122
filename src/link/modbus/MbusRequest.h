#pragma once

// The request runner behind the request window: one Modbus exchange advanced one step per
// timer tick (build, send, prepare, receive, check), so that the window handles its
// messages (repaint, Escape) between the steps. Function code ANSW_ONLY sends nothing and
// only waits for a register answer that the station sends by itself.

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
// At most this many values pass through one request.
inline constexpr std::int32_t MAX_REQUEST_VALUES = 256;

// Steps of an exchange, kept in StatusReq.
namespace RequestStatus {
inline constexpr std::int32_t BUILD = 0;
inline constexpr std::int32_t SEND = 1;
inline constexpr std::int32_t PREPARE = 2;
inline constexpr std::int32_t RECEIVE = 3;
inline constexpr std::int32_t CHECK = 4;
inline constexpr std::int32_t DONE = 5;
inline constexpr std::int32_t FAILED = -1;
} // namespace RequestStatus

// The state of the running exchange. There is one for the process, shared by every request
// window: only one request runs at a time.
struct RequestState {
    std::int32_t StatusReq = RequestStatus::BUILD;
    std::int32_t TypeReq = 0; // 1 when the answer was valid and matched the request
    std::int32_t DeviceRq = 0;
    std::int32_t CommandRq = 0;
    std::int32_t ValAdrRq = 0;
    std::int32_t ValCntRq = 0;
    // The request's length, then the characters sent, then the receive position, then
    // the number of bytes decoded.
    std::int32_t LenthRq = 0;
    // Reads in a row that brought no byte.
    std::int32_t CntErr = 0;
    std::array<std::int32_t, MAX_REQUEST_VALUES> ValRq{};
    FrameBuffer Msg{};
    AsciiBuffer MsgAscii{};
};
extern RequestState ReqState;

class RequestRunner {
public:
    RequestRunner() = default;
    ~RequestRunner();
    RequestRunner(const RequestRunner&) = delete;
    RequestRunner& operator=(const RequestRunner&) = delete;

    // Takes the shared state for one exchange. False, with the state and the port left
    // alone, when another exchange holds it, or when the request cannot pass through the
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

    // 1 valid answer, 0 answer rejected, -1 no answer, cancelled or nothing sent. Reads copy
    // the values received into `values` only when the answer was valid. Gives the shared
    // state back.
    std::int32_t Finish(ValueArray values);

private:
    void Build();
    void Send();
    void Prepare();
    void Receive();
    void Check();
    void Advance();

    bool holding_ = false;
    bool cancelled_ = false;
    std::int32_t progress_ = 0;
};

// Steps a started runner to the end of its exchange, each tick straight after the one before.
void RunToEnd(RequestRunner& runner);

// Runs a started exchange to its end: RunToEnd, or the request window.
using RequestDriver = std::function<void(RequestRunner&)>;

// One exchange: 1 valid answer (reads fill values[0 .. count-1]), 0 answer rejected, -1 no
// answer, cancelled, nothing sent, or another exchange still running.
std::int32_t RunRequest(std::int32_t device, std::int32_t functionCode,
                        std::int32_t registerAddress, std::int32_t count, ValueArray values,
                        const RequestDriver& drive = RunToEnd);

} // namespace skz
