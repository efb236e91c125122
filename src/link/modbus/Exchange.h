#pragma once

// The one Modbus exchange engine under the blocking transaction and the request runner: the
// request built and framed in one place, sent, and the answer line decoded and checked, with
// the fault of a failed exchange on its result. The two drivers differ only in how they wait
// (one blocking call, or a step per timer tick) and in their results.

#include "link/session/StationSession.h"
#include "proto/modbus/AnswerFault.h"
#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <span>

namespace skz {

// The outcome of one exchange.
struct ExchangeResult {
    // 1 valid answer, 0 answer rejected, -1 no answer, cancelled or nothing sent (the
    // blocking transaction gives 0 for all of these).
    std::int32_t result = -1;
    // Why, when the result is not 1: the answer's rejection, NoAnswer, Cancelled or NotSent.
    AnswerCheck answer{AnswerFault::NotSent};
};

// Builds the request of `functionCode` in `frame` (reads of `count` items, single writes of
// values[0], multiple writes of values[0 .. count-1]), appends its LRC and frames it into
// `ascii`. The number of characters to send; 0, with nothing to send, for a code that has no
// request (ANSW_ONLY included), or a request that its builder refuses or that does not fit
// `ascii` once framed.
std::int32_t FrameRequest(FrameBuffer& frame, AsciiBuffer& ascii, std::int32_t functionCode,
                          std::int32_t device, std::int32_t registerAddress, std::int32_t count,
                          std::span<const std::int32_t> values);

// Writes the first `characters` characters of a framed request, in order.
void SendRequest(StationSession& session, const AsciiBuffer& ascii, std::int32_t characters);

// Decodes the received line into `work` and checks it against the request: its text, its LRC,
// then the answer to `functionCode`. A valid read fills values[0 .. count-1].
AnswerCheck CheckAnswerLine(const AsciiBuffer& received, FrameBuffer& work,
                            std::int32_t functionCode, std::int32_t registerAddress,
                            std::int32_t count, ValueArray values);

} // namespace skz
