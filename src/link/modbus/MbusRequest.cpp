#include "link/modbus/MbusRequest.h"

#include <algorithm>

namespace skz {

namespace {

using namespace RequestStatus;
using ModBusDef::ANSW_ONLY;

// The receive step gives up at the empty read after this many in a row (about 2 s of
// silence).
constexpr std::int32_t TIMEOUT_READS =
    ModBusDef::TIMEWAIT / static_cast<std::int32_t>(PERIOD_TMR.count());
constexpr std::int32_t PROGRESS_AFTER_SEND = 10;
constexpr std::int32_t PROGRESS_AFTER_PREPARE = 20;
constexpr std::int32_t PROGRESS_STEP = 10;
constexpr std::int32_t PROGRESS_MAX = 100;

bool IsRead(std::int32_t code) {
    using namespace ModBusDef;
    return code == OUT_BIT_READ || code == INPUT_BIT_READ || code == HOLDING_REG_READ ||
           code == INPUT_REG_READ || code == ANSW_ONLY;
}

bool IsMultipleWrite(std::int32_t code) {
    return code == ModBusDef::OUT_BIT_WRITE_MP || code == ModBusDef::HOLDING_REG_WRITE_MP;
}

bool IsSingleWrite(std::int32_t code) {
    return code == ModBusDef::OUT_BIT_WRITE || code == ModBusDef::HOLDING_REG_WRITE;
}

std::span<std::int32_t> FirstValues(RequestState& state, std::int32_t count) {
    return std::span(state.ValRq).first(static_cast<std::size_t>(count));
}

} // namespace

RequestRunner::~RequestRunner() {
    if (state_ != nullptr) {
        session_.GiveBackRequest();
    }
}

bool RequestRunner::Start(std::int32_t device, std::int32_t functionCode,
                          std::int32_t registerAddress, std::int32_t count,
                          std::span<const std::int32_t> values) {
    if (state_ != nullptr) {
        return false;
    }
    const auto needed = IsSingleWrite(functionCode) ? 1 : static_cast<std::size_t>(count);
    const bool passes =
        count >= 0 && count <= MAX_REQUEST_VALUES &&
        (!(IsRead(functionCode) || IsMultipleWrite(functionCode) || IsSingleWrite(functionCode)) ||
         needed <= values.size());
    state_ = passes ? session_.TakeRequest() : nullptr;
    if (state_ == nullptr) {
        answer_ = {AnswerFault::NotSent};
        return false;
    }
    cancelled_ = false;
    progress_ = 0;
    answer_ = {AnswerFault::NoAnswer};
    line_.reset();
    auto& state = *state_;
    state.StatusReq = BUILD;
    state.TypeReq = 0;
    state.DeviceRq = device;
    state.CommandRq = functionCode;
    state.ValAdrRq = registerAddress;
    state.ValCntRq = count;
    if (IsSingleWrite(functionCode)) {
        state.ValRq[0] = values[0];
    } else if (IsMultipleWrite(functionCode)) {
        std::copy_n(values.begin(), count, state.ValRq.begin());
    }
    return true;
}

void RequestRunner::Step() {
    if (state_ == nullptr) {
        return;
    }
    try {
        switch (state_->StatusReq) {
        case BUILD:
            Build();
            break;
        case SEND:
            Send();
            break;
        case PREPARE:
            Prepare();
            break;
        case RECEIVE:
            Receive();
            break;
        case CHECK:
            Check();
            break;
        default:
            break;
        }
    } catch (...) {
        state_->StatusReq = FAILED;
    }
}

void RequestRunner::Cancel() {
    if (!Ended()) {
        cancelled_ = true;
        answer_ = {AnswerFault::Cancelled};
        state_->StatusReq = FAILED;
    }
}

bool RequestRunner::Ended() const {
    return state_ == nullptr || state_->StatusReq < BUILD || state_->StatusReq > CHECK;
}

std::int32_t RequestRunner::Finish(ValueArray values) {
    if (state_ == nullptr) {
        return -1;
    }
    auto& state = *state_;
    std::int32_t result = -1;
    if (state.StatusReq == DONE) {
        result = state.TypeReq;
        // A rejected read must not hand the caller the values of an earlier exchange.
        if (result == 1 && IsRead(state.CommandRq)) {
            const auto received = FirstValues(state, state.ValCntRq);
            std::copy_n(received.begin(), std::min(received.size(), values.size()), values.begin());
        }
    }
    state_ = nullptr;
    session_.GiveBackRequest();
    return result;
}

void RequestRunner::Build() {
    auto& state = *state_;
    const auto code = state.CommandRq;
    if (code == ModBusDef::HOLDING_REG_READ || code == ModBusDef::INPUT_REG_READ) {
        // Whatever is left of an earlier exchange must not be taken for this answer.
        while (session_.GetOneByte(state.MsgAscii[0]) != 0) {
        }
    }
    const auto used = IsSingleWrite(code) ? 1 : state.ValCntRq;
    // The request framed, ready for the send step: the characters to send, 0 for none.
    state.LenthRq = FrameRequest(state.Msg, state.MsgAscii, code, state.DeviceRq, state.ValAdrRq,
                                 state.ValCntRq, FirstValues(state, used));
    state.StatusReq = SEND;
}

void RequestRunner::Send() {
    auto& state = *state_;
    if (state.LenthRq > 0) {
        SendRequest(session_, state.MsgAscii, state.LenthRq);
        state.StatusReq = PREPARE;
    } else if (state.CommandRq == ANSW_ONLY) {
        state.StatusReq = PREPARE;
    } else {
        answer_ = {AnswerFault::NotSent};
        state.StatusReq = FAILED;
    }
    progress_ = PROGRESS_AFTER_SEND;
}

void RequestRunner::Prepare() {
    auto& state = *state_;
    state.MsgAscii.fill(0);
    state.LenthRq = 0;
    state.CntErr = 0;
    // A full buffer without CR LF is checked like any answer, and so rejected.
    line_.emplace(state.MsgAscii, static_cast<std::int32_t>(state.MsgAscii.size()),
                  TIMEOUT_READS + 1, EmptyReads::InARow);
    progress_ = PROGRESS_AFTER_PREPARE;
    state.StatusReq = RECEIVE;
}

void RequestRunner::Receive() {
    auto& state = *state_;
    while (true) {
        const bool arrived = line_->ReadOne(session_);
        state.LenthRq = line_->Position();
        state.CntErr = line_->EmptyReadsCounted();
        if (line_->End() == LineEnd::Silent) {
            state.StatusReq = FAILED;
            return;
        }
        Advance();
        if (line_->End() != LineEnd::Open) {
            state.StatusReq = CHECK;
            return;
        }
        // An empty read ends the tick, so that the window handles its messages (Escape)
        // between any two waits; the silence is counted across ticks. Characters after the
        // CR LF stay buffered for the next exchange; the tick never waits for a character
        // that has not arrived yet.
        BlockSerial* port = session_.Port();
        if (!arrived || port == nullptr || port->WaitingData() == 0) {
            return;
        }
    }
}

void RequestRunner::Check() {
    auto& state = *state_;
    answer_ = CheckAnswerLine(state.MsgAscii, state.Msg, state.CommandRq, state.ValAdrRq,
                              state.ValCntRq, FirstValues(state, state.ValCntRq));
    state.TypeReq = answer_.Accepted() ? 1 : 0;
    state.StatusReq = DONE;
}

void RequestRunner::Advance() {
    progress_ += PROGRESS_STEP;
    if (progress_ > PROGRESS_MAX) {
        progress_ = 0;
    }
}

void RunToEnd(RequestRunner& runner) {
    while (!runner.Ended()) {
        runner.Step();
    }
}

ExchangeResult RunCheckedRequest(StationSession& session, std::int32_t device,
                                 std::int32_t functionCode, std::int32_t registerAddress,
                                 std::int32_t count, ValueArray values,
                                 const RequestDriver& drive) {
    RequestRunner runner(session);
    if (!runner.Start(device, functionCode, registerAddress, count, values)) {
        return {-1, runner.Answer()};
    }
    drive(runner);
    const auto answer = runner.Answer();
    return {runner.Finish(values), answer};
}

std::int32_t RunRequest(StationSession& session, std::int32_t device, std::int32_t functionCode,
                        std::int32_t registerAddress, std::int32_t count, ValueArray values,
                        const RequestDriver& drive) {
    return RunCheckedRequest(session, device, functionCode, registerAddress, count, values, drive)
        .result;
}

} // namespace skz
