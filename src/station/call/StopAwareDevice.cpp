/*
 * Splits a wait on the inner device into slices and asks waitsCut_ before each one.
 */
#include "station/call/StopAwareDevice.h"

#include <algorithm>

namespace skz {

StopAwareDevice::StopAwareDevice(std::unique_ptr<ByteDevice> inner, std::function<bool()> waitsCut)
    : inner_(std::move(inner)), waitsCut_(std::move(waitsCut)) {}

ByteDevice::Wait StopAwareDevice::WaitForBytes(std::chrono::milliseconds timeout) {
    auto left = timeout;
    while (true) {
        if (waitsCut_()) {
            return Wait::Failed;
        }
        // A wait of 120 ms runs as 50, 50 and 20. A timeout of 0 still makes one wait of 0.
        const auto slice = std::min(left, SLICE);
        const Wait result = inner_->WaitForBytes(slice);
        left -= slice;
        if (result != Wait::TimedOut || left.count() <= 0) {
            return result;
        }
    }
}

} // namespace skz
