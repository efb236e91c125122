#pragma once

// Why an exchange failed: no answer, cancelled, nothing sent, or why its answer was rejected.
// The answer checks give the rejections; the 1/0 parsers are thin wrappers that keep only
// "accepted or not". skzctl and the traffic trace put the reason into English words, the
// windows into Russian ones.

#include "proto/modbus/ModBusDef.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace skz {

enum class AnswerFault : std::uint8_t {
    None,            // accepted
    NoFrame,         // no ':' or no CR LF inside the buffer
    NotHex,          // a character between ':' and CR that is not a hexadecimal digit
    TooShort,        // fewer bytes than the answer's layout needs
    BadLrc,          // the LRC over the decoded bytes is not 0
    OtherFunction,   // a function code other than the one asked
    Exception,       // the station refused the request: function code + 0x80, exception code
    ByteCount,       // the byte count does not match the count asked
    Echo,            // a write's echo names another address
    CountOutOfRange, // a count asked that no answer can carry, or more than the values given
    Unsupported,     // a function code this master has no check for
    NoAnswer,        // no answer came before the silence ended the wait
    Cancelled,       // the exchange was cancelled before its answer
    NotSent,         // the request was refused before anything was sent
};

struct AnswerCheck {
    AnswerFault fault = AnswerFault::None;
    // The function code the answer carried (OtherFunction, Exception).
    Byte function = 0;
    // Exception: the exception code. ByteCount: the byte count received. Echo: the address.
    std::int32_t received = 0;
    // ByteCount: the byte count expected. Echo: the address asked. CountOutOfRange: the count.
    std::int32_t expected = 0;

    bool Accepted() const { return fault == AnswerFault::None; }
};

// The standard meaning of a Modbus exception code ("illegal data address"); "unknown
// exception" for codes the protocol does not define.
std::string_view ExceptionMeaning(std::int32_t code);

// The reason in words, for messages and the trace: "bad LRC", "exception 2, illegal data
// address", "byte count 8, expected 10", "no answer". "accepted" for an accepted answer.
std::string DescribeAnswerFault(const AnswerCheck& check);

} // namespace skz
