#pragma once

// The network's answer to an accepted USSD request, taken from a session's open port byte by byte
// into an UssdAnswer: by the balance window one byte per timer tick, by skzctl in one wait.

#include "link/session/StationSession.h"
#include "proto/modem/UssdAnswer.h"

#include <chrono>
#include <functional>

namespace skz {

class UssdWait {
public:
    // `firstLineBytes`: the bytes already on the line the shown answer starts on.
    explicit UssdWait(StationSession& session, std::size_t firstLineBytes = 0)
        : session_(session), answer_(firstLineBytes) {}

    // Takes the next byte when one comes within `wait`: what it adds to the shown answer
    // (nothing when none came or the read failed).
    UssdPiece Poll(std::chrono::milliseconds wait);
    // The end of the wait: a character left incomplete still shows.
    UssdPiece Flush() { return answer_.Flush(); }

    const UssdAnswer& Answer() const { return answer_; }

private:
    StationSession& session_;
    UssdAnswer answer_;
};

// Waits up to `duration` until the answer's "+CUSD:" line is complete or `stopped` says so;
// every piece of the shown answer goes to `shown` as it comes, the flushed last one
// included. Returns the answer.
UssdAnswer AwaitUssdAnswer(StationSession& session, std::chrono::milliseconds duration,
                           const std::function<bool()>& stopped,
                           const std::function<void(const UssdPiece&)>& shown);

} // namespace skz
