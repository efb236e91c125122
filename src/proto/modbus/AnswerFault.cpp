/*
 * Puts the outcome of an answer check into English words. The fault selects the sentence, and the
 * numbers come from the fields that the check filled for that fault, so `received` and `expected`
 * mean different things from case to case.
 */
#include "proto/modbus/AnswerFault.h"

namespace skz {

std::string_view ExceptionMeaning(std::int32_t code) {
    switch (code) {
    case 1:
        return "illegal function";
    case 2:
        return "illegal data address";
    case 3:
        return "illegal data value";
    case 4:
        return "device failure";
    case 5:
        return "acknowledge";
    case 6:
        return "device busy";
    case 8:
        return "memory parity error";
    case 10:
        return "gateway path unavailable";
    case 11:
        return "gateway target failed to respond";
    // Codes outside the list, such as 7 or 9, end here, so the caller gets printable text for
    // whatever byte the station sent.
    default:
        return "unknown exception";
    }
}

std::string DescribeAnswerFault(const AnswerCheck& check) {
    switch (check.fault) {
    case AnswerFault::None:
        return "accepted";
    case AnswerFault::NoFrame:
        return "no complete frame";
    case AnswerFault::NotHex:
        return "not hexadecimal";
    case AnswerFault::TooShort:
        return "too short";
    case AnswerFault::BadLrc:
        return "bad LRC";
    case AnswerFault::OtherFunction:
        // `function` is a single byte, but std::to_string promotes it to an integer, so code 3
        // prints as "3" and not as a control character.
        return "function " + std::to_string(check.function) + " instead of " +
               std::to_string(check.expected);
    case AnswerFault::Exception:
        return "exception " + std::to_string(check.received) + ", " +
               std::string(ExceptionMeaning(check.received));
    case AnswerFault::ByteCount:
        return "byte count " + std::to_string(check.received) + ", expected " +
               std::to_string(check.expected);
    case AnswerFault::Echo:
        return "echo of register " + std::to_string(check.received) + ", expected " +
               std::to_string(check.expected);
    case AnswerFault::CountOutOfRange:
        // The count asked is kept in `expected`; `received` stays 0 for this fault.
        return "count " + std::to_string(check.expected) + " cannot be answered";
    case AnswerFault::Unsupported:
        return "no check for function " + std::to_string(check.expected);
    case AnswerFault::NoAnswer:
        return "no answer";
    case AnswerFault::Cancelled:
        return "cancelled";
    case AnswerFault::NotSent:
        return "request refused, nothing sent";
    }
    // Reached only by a value outside the enumerators. With no default case above, compilers can
    // warn when a new fault lacks its text.
    return "rejected";
}

} // namespace skz
