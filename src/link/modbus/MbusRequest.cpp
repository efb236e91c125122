/*
 * Runs one Modbus exchange as a state machine whose status sits in the request state borrowed from
 * the session. Start takes that state and copies the arguments in; Step then runs the handler of
 * the current status, from BUILD through SEND, PREPARE and RECEIVE to CHECK. LenthRq serves in
 * turn as frame length, character count, write position and decoded length, so the handlers depend
 * on their order. Finish comes last: it turns the final status into the result and gives the state
 * back.
 */
#include "link/modbus/MbusRequest.h"

#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/MasterReq.h"
#include "proto/modbus/Message.h"

#include <algorithm>

namespace skz {

namespace {

using namespace RequestStatus;
using ModBusDef::ANSW_ONLY;

// The receive step gives up after this many empty reads in a row (about 2 s of silence).
constexpr std::int32_t TIMEOUT_READS =
    ModBusDef::TIMEWAIT / static_cast<std::int32_t>(PERIOD_TMR.count());
// Start leaves the bar at 0, sending puts it at 10 and preparing at 20. Each received character or
// empty read then adds 10, so the ninth of them wraps it to 0.
constexpr std::int32_t PROGRESS_AFTER_SEND = 10;
constexpr std::int32_t PROGRESS_AFTER_PREPARE = 20;
constexpr std::int32_t PROGRESS_STEP = 10;
constexpr std::int32_t PROGRESS_MAX = 100;

// ANSW_ONLY counts as a read although it sends nothing, because its registers must also fit the
// caller's span in Start and be copied out by Finish.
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

// A runner dropped without Finish, for instance when a driver throws, still returns the session's
// request state, which would otherwise stay taken.
RequestRunner::~RequestRunner() {
    if (holding_) {
        session_.GiveBackRequest();
    }
}

bool RequestRunner::Start(std::int32_t device, std::int32_t functionCode,
                          std::int32_t registerAddress, std::int32_t count,
                          std::span<const std::int32_t> values) {
    if (holding_ || count < 0 || count > MAX_REQUEST_VALUES) {
        return false;
    }
    // A single write uses values[0] whatever count says: with count 0 it still needs one value,
    // and with count 5 one is enough.
    const auto needed = IsSingleWrite(functionCode) ? 1 : static_cast<std::size_t>(count);
    if ((IsRead(functionCode) || IsMultipleWrite(functionCode) || IsSingleWrite(functionCode)) &&
        needed > values.size()) {
        return false;
    }
    state_ = session_.TakeRequest();
    if (state_ == nullptr) {
        return false;
    }
    holding_ = true;
    cancelled_ = false;
    progress_ = 0;
    answer_ = {};
    state_->StatusReq = BUILD;
    state_->TypeReq = 0;
    state_->DeviceRq = device;
    state_->CommandRq = functionCode;
    state_->ValAdrRq = registerAddress;
    state_->ValCntRq = count;
    if (IsSingleWrite(functionCode)) {
        state_->ValRq[0] = values[0];
    } else if (IsMultipleWrite(functionCode)) {
        std::copy_n(values.begin(), count, state_->ValRq.begin());
    }
    return true;
}

void RequestRunner::Step() {
    if (!holding_) {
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
        // An exception thrown by a step ends the exchange as failed instead of reaching the caller
        // of the tick; Finish then returns -1.
        state_->StatusReq = FAILED;
    }
}

// Takes effect at once: Ended() is true straight after the call. An exchange that has already
// ended keeps its result and is not marked cancelled.
void RequestRunner::Cancel() {
    if (holding_ && !Ended()) {
        cancelled_ = true;
        state_->StatusReq = FAILED;
    }
}

bool RequestRunner::Ended() const {
    return !holding_ || state_->StatusReq < BUILD || state_->StatusReq > CHECK;
}

std::int32_t RequestRunner::Finish(ValueArray values) {
    if (!holding_) {
        return -1;
    }
    std::int32_t result = -1;
    // Only DONE carries a verdict in TypeReq; a time-out, a cancel or a Finish called before the
    // end leaves -1.
    if (state_->StatusReq == DONE) {
        result = state_->TypeReq;
        // A rejected read must not hand the caller the values of an earlier exchange.
        if (result == 1 && IsRead(state_->CommandRq)) {
            const auto received = FirstValues(*state_, state_->ValCntRq);
            // The copy has to precede GiveBackRequest, because the values lie in the shared state.
            // The smaller size wins, so a span shorter than the count is filled only as far as it
            // reaches.
            std::copy_n(received.begin(), std::min(received.size(), values.size()), values.begin());
        }
    }
    holding_ = false;
    session_.GiveBackRequest();
    return result;
}

void RequestRunner::Build() {
    const auto code = state_->CommandRq;
    if (code == ModBusDef::HOLDING_REG_READ || code == ModBusDef::INPUT_REG_READ) {
        // Whatever is left of an earlier exchange must not be taken for this answer.
        while (session_.GetOneByte(state_->MsgAscii[0]) != 0) {
        }
    }
    state_->LenthRq = 0;
    if (code >= 0 && code <= 0xFF) {
        const auto used = IsSingleWrite(code) ? 1 : state_->ValCntRq;
        state_->LenthRq =
            BuildRequest(state_->Msg, static_cast<Byte>(code), static_cast<Byte>(state_->DeviceRq),
                         state_->ValAdrRq, state_->ValCntRq, FirstValues(*state_, used));
    }
    state_->StatusReq = SEND;
}

void RequestRunner::Send() {
    auto& length = state_->LenthRq;
    std::int32_t characters = 0;
    if (length >= 1) {
        state_->Msg[static_cast<std::size_t>(length)] = LRC(state_->Msg, length);
        ++length;
        // A request that does not fit the ASCII buffer once framed is not sent at all.
        characters = ConvertMessag(state_->Msg, state_->MsgAscii, length);
    }
    length = characters;
    if (characters > 0) {
        for (std::int32_t i = 0; i < characters; ++i) {
            session_.PutOneByte(state_->MsgAscii[static_cast<std::size_t>(i)]);
        }
        state_->StatusReq = PREPARE;
    } else {
        // Having nothing to send is normal for ANSW_ONLY, which goes straight on to listening. For
        // another code it is a failure, so the runner does not sit out the time-out for a request
        // that was never sent.
        state_->StatusReq = state_->CommandRq == ANSW_ONLY ? PREPARE : FAILED;
    }
    progress_ = PROGRESS_AFTER_SEND;
}

// MsgAscii may still hold the outgoing request, so it is cleared before the answer is written into
// it, and LenthRq restarts as the index of the next character.
void RequestRunner::Prepare() {
    state_->MsgAscii.fill(0);
    state_->LenthRq = 0;
    state_->CntErr = 0;
    progress_ = PROGRESS_AFTER_PREPARE;
    state_->StatusReq = RECEIVE;
}

void RequestRunner::Receive() {
    auto& position = state_->LenthRq;
    while (true) {
        Byte byte = 0;
        if (session_.GetOneByte(byte) == 0) {
            // An empty read ends the tick, so that the window handles its messages (Escape)
            // between any two waits; the silence is counted across ticks.
            if (++state_->CntErr > TIMEOUT_READS) {
                state_->StatusReq = FAILED;
                return;
            }
            Advance();
            return;
        }
        state_->MsgAscii[static_cast<std::size_t>(position)] = byte;
        // Tested before position moves on, since the test takes the index of the character just
        // stored.
        if (TestEndAscii(state_->MsgAscii, position) == 1) {
            state_->StatusReq = CHECK;
        }
        // A character restarts the silence count, so the time-out measures the gap since the last
        // one, not the length of the whole answer.
        state_->CntErr = 0;
        ++position;
        Advance();
        // A full buffer without CR LF is checked like any answer, and so rejected.
        if (position >= static_cast<std::int32_t>(state_->MsgAscii.size())) {
            state_->StatusReq = CHECK;
        }
        // Characters after the CR LF stay buffered for the next exchange; the tick never
        // waits for a character that has not arrived yet.
        if (state_->StatusReq != RECEIVE || session_.Port() == nullptr ||
            session_.Port()->WaitingData() == 0) {
            return;
        }
    }
}

// A check that runs through ends in DONE even when the answer is rejected: that gives result 0,
// while a failed exchange gives -1.
void RequestRunner::Check() {
    auto& decoded = state_->LenthRq;
    state_->TypeReq = 0;
    answer_ = {AnswerFault::NoFrame};
    const auto code = state_->CommandRq;
    if (decoded > 0) {
        decoded = ConvertString(state_->MsgAscii, state_->Msg);
        if (code < 0 || code > 0xFF) {
            answer_ = {AnswerFault::Unsupported, 0, 0, code};
        } else {
            answer_ = CheckDecodedAnswer(state_->MsgAscii, state_->Msg, decoded,
                                         static_cast<Byte>(code), state_->ValAdrRq,
                                         state_->ValCntRq, FirstValues(*state_, state_->ValCntRq));
        }
        state_->TypeReq = answer_.Accepted() ? 1 : 0;
    }
    state_->StatusReq = DONE;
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

// The driver has to bring the runner to its end; if it returns early, Finish reports -1 and the
// exchange is dropped. A refused Start also gives -1, without the driver being called.
RequestOutcome RunCheckedRequest(StationSession& session, std::int32_t device,
                                 std::int32_t functionCode, std::int32_t registerAddress,
                                 std::int32_t count, ValueArray values,
                                 const RequestDriver& drive) {
    RequestRunner runner(session);
    if (!runner.Start(device, functionCode, registerAddress, count, values)) {
        return {-1, {}};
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
