/*
 * Feeds bytes from the session's port one at a time into the answer and passes what they add to a
 * callback, until the answer is complete, the caller stops the wait or the time is up.
 */
#include "link/modem/UssdWait.h"

#include <algorithm>

namespace skz {

namespace {

using namespace std::chrono_literals;

// The longest single wait for a byte, so that a stop is seen in time.
constexpr auto BYTE_WAIT = 200ms;

} // namespace

UssdPiece UssdWait::Poll(std::chrono::milliseconds wait) {
    const Byte byte = session_.Port()->RecvByte(wait);
    // RecvByte gives 0 on a time-out too, so only LastError tells silence from a received zero
    // byte.
    if (session_.Port()->LastError() != BlockSerial::ErrOk) {
        return {};
    }
    return answer_.Take(byte);
}

UssdAnswer AwaitUssdAnswer(StationSession& session, std::chrono::milliseconds duration,
                           const std::function<bool()>& stopped,
                           const std::function<void(const UssdPiece&)>& shown) {
    UssdWait wait(session);
    const auto deadline = session.Port()->Now() + duration;
    while (!wait.Answer().Complete() && !stopped()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - session.Port()->Now());
        if (left <= 0ms) {
            break;
        }
        shown(wait.Poll(std::min(left, std::chrono::milliseconds(BYTE_WAIT))));
    }
    shown(wait.Flush());
    return wait.Answer();
}

} // namespace skz
