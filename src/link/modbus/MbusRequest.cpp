#include "link/modbus/MbusRequest.h"

#include "link/serial/DataRead.h"
#include "proto/modbus/MasterAnsw.h"
#include "proto/modbus/MasterReq.h"
#include "proto/modbus/Message.h"

#include <algorithm>

namespace skz {

RequestState ReqState;

namespace {

using namespace RequestStatus;
using ModBusDef::ANSW_ONLY;

// The receive step gives up after this many empty reads in a row (about 2 s of silence).
constexpr std::int32_t TIMEOUT_READS =
    ModBusDef::TIMEWAIT / static_cast<std::int32_t>(PERIOD_TMR.count());
constexpr std::int32_t PROGRESS_AFTER_SEND = 10;
constexpr std::int32_t PROGRESS_AFTER_PREPARE = 20;
constexpr std::int32_t PROGRESS_STEP = 10;
constexpr std::int32_t PROGRESS_MAX = 100;

// Whether an exchange holds the shared state.
bool stateTaken = false;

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

std::span<std::int32_t> FirstValues(std::int32_t count) {
    return std::span(ReqState.ValRq).first(static_cast<std::size_t>(count));
}

} // namespace

RequestRunner::~RequestRunner() {
    if (holding_) {
        stateTaken = false;
    }
}

bool RequestRunner::Start(std::int32_t device, std::int32_t functionCode,
                          std::int32_t registerAddress, std::int32_t count,
                          std::span<const std::int32_t> values) {
    if (holding_ || stateTaken || count < 0 || count > MAX_REQUEST_VALUES) {
        return false;
    }
    const auto needed = IsSingleWrite(functionCode) ? 1 : static_cast<std::size_t>(count);
    if ((IsRead(functionCode) || IsMultipleWrite(functionCode) || IsSingleWrite(functionCode)) &&
        needed > values.size()) {
        return false;
    }
    stateTaken = true;
    holding_ = true;
    cancelled_ = false;
    progress_ = 0;
    ReqState.StatusReq = BUILD;
    ReqState.TypeReq = 0;
    ReqState.DeviceRq = device;
    ReqState.CommandRq = functionCode;
    ReqState.ValAdrRq = registerAddress;
    ReqState.ValCntRq = count;
    if (IsSingleWrite(functionCode)) {
        ReqState.ValRq[0] = values[0];
    } else if (IsMultipleWrite(functionCode)) {
        std::copy_n(values.begin(), count, ReqState.ValRq.begin());
    }
    return true;
}

void RequestRunner::Step() {
    if (!holding_) {
        return;
    }
    try {
        switch (ReqState.StatusReq) {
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
        ReqState.StatusReq = FAILED;
    }
}

void RequestRunner::Cancel() {
    if (holding_ && !Ended()) {
        cancelled_ = true;
        ReqState.StatusReq = FAILED;
    }
}

bool RequestRunner::Ended() const {
    return !holding_ || ReqState.StatusReq < BUILD || ReqState.StatusReq > CHECK;
}

std::int32_t RequestRunner::Finish(ValueArray values) {
    if (!holding_) {
        return -1;
    }
    std::int32_t result = -1;
    if (ReqState.StatusReq == DONE) {
        result = ReqState.TypeReq;
        // A rejected read must not hand the caller the values of an earlier exchange.
        if (result == 1 && IsRead(ReqState.CommandRq)) {
            const auto received = FirstValues(ReqState.ValCntRq);
            std::copy_n(received.begin(), std::min(received.size(), values.size()), values.begin());
        }
    }
    holding_ = false;
    stateTaken = false;
    return result;
}

void RequestRunner::Build() {
    const auto code = ReqState.CommandRq;
    if (code == ModBusDef::HOLDING_REG_READ || code == ModBusDef::INPUT_REG_READ) {
        // Whatever is left of an earlier exchange must not be taken for this answer.
        while (GetOneByte(ReqState.MsgAscii[0]) != 0) {
        }
    }
    ReqState.LenthRq = 0;
    if (code >= 0 && code <= 0xFF) {
        const auto used = IsSingleWrite(code) ? 1 : ReqState.ValCntRq;
        ReqState.LenthRq = BuildRequest(ReqState.Msg, static_cast<Byte>(code),
                                        static_cast<Byte>(ReqState.DeviceRq), ReqState.ValAdrRq,
                                        ReqState.ValCntRq, FirstValues(used));
    }
    ReqState.StatusReq = SEND;
}

void RequestRunner::Send() {
    auto& length = ReqState.LenthRq;
    std::int32_t characters = 0;
    if (length >= 1) {
        ReqState.Msg[static_cast<std::size_t>(length)] = LRC(ReqState.Msg, length);
        ++length;
        // A request that does not fit the ASCII buffer once framed is not sent at all.
        characters = ConvertMessag(ReqState.Msg, ReqState.MsgAscii, length);
    }
    length = characters;
    if (characters > 0) {
        for (std::int32_t i = 0; i < characters; ++i) {
            PutOneByte(ReqState.MsgAscii[static_cast<std::size_t>(i)]);
        }
        ReqState.StatusReq = PREPARE;
    } else {
        ReqState.StatusReq = ReqState.CommandRq == ANSW_ONLY ? PREPARE : FAILED;
    }
    progress_ = PROGRESS_AFTER_SEND;
}

void RequestRunner::Prepare() {
    ReqState.MsgAscii.fill(0);
    ReqState.LenthRq = 0;
    ReqState.CntErr = 0;
    progress_ = PROGRESS_AFTER_PREPARE;
    ReqState.StatusReq = RECEIVE;
}

void RequestRunner::Receive() {
    auto& position = ReqState.LenthRq;
    while (true) {
        Byte byte = 0;
        if (GetOneByte(byte) == 0) {
            // An empty read ends the tick, so that the window handles its messages (Escape)
            // between any two waits; the silence is counted across ticks.
            if (++ReqState.CntErr > TIMEOUT_READS) {
                ReqState.StatusReq = FAILED;
                return;
            }
            Advance();
            return;
        }
        ReqState.MsgAscii[static_cast<std::size_t>(position)] = byte;
        if (TestEndAscii(ReqState.MsgAscii, position) == 1) {
            ReqState.StatusReq = CHECK;
        }
        ReqState.CntErr = 0;
        ++position;
        Advance();
        // A full buffer without CR LF is checked like any answer, and so rejected.
        if (position >= static_cast<std::int32_t>(ReqState.MsgAscii.size())) {
            ReqState.StatusReq = CHECK;
        }
        // Characters after the CR LF stay buffered for the next exchange; the tick never
        // waits for a character that has not arrived yet.
        if (ReqState.StatusReq != RECEIVE || !SerialPort || SerialPort->WaitingData() == 0) {
            return;
        }
    }
}

void RequestRunner::Check() {
    auto& decoded = ReqState.LenthRq;
    ReqState.TypeReq = 0;
    if (decoded > 0) {
        decoded = ConvertString(ReqState.MsgAscii, ReqState.Msg);
        const auto code = ReqState.CommandRq;
        if (decoded > 0 && LRC(ReqState.Msg, decoded) == 0 && code >= 0 && code <= 0xFF) {
            ReqState.TypeReq =
                ParseAnswer(ReqState.Msg, decoded, static_cast<Byte>(code), ReqState.ValAdrRq,
                            ReqState.ValCntRq, FirstValues(ReqState.ValCntRq));
        }
    }
    ReqState.StatusReq = DONE;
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

std::int32_t RunRequest(std::int32_t device, std::int32_t functionCode,
                        std::int32_t registerAddress, std::int32_t count, ValueArray values,
                        const RequestDriver& drive) {
    RequestRunner runner;
    if (!runner.Start(device, functionCode, registerAddress, count, values)) {
        return -1;
    }
    drive(runner);
    return runner.Finish(values);
}

} // namespace skz
