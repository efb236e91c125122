#pragma once

// The device under a call made without a window: waits are made in short slices, so that a
// stop (a signal to skzctl, a sweep's end) ends a wait within one slice (a dial waits up to
// 90 s of silence, and the serial port's own wait goes on through a signal). A cut wait
// reports a failed device, which ends every loop waiting on the line; the hang-up then gets
// the line back.

#include "link/serial/ByteDevice.h"

#include <functional>
#include <memory>

namespace skz {

class StopAwareDevice final : public ByteDevice {
public:
    static constexpr std::chrono::milliseconds SLICE{50};

    StopAwareDevice(std::unique_ptr<ByteDevice> inner, std::function<bool()> waitsCut);

    bool Open(const std::string& name) override { return inner_->Open(name); }
    bool Configure(std::int32_t baud) override { return inner_->Configure(baud); }
    bool Write(std::span<const Byte> bytes) override { return inner_->Write(bytes); }
    Wait WaitForBytes(std::chrono::milliseconds timeout) override;
    std::size_t Read(std::span<Byte> into) override { return inner_->Read(into); }
    bool SetDtr(bool high) override { return inner_->SetDtr(high); }
    std::chrono::steady_clock::time_point Now() const override { return inner_->Now(); }
    Failure LastFailure() const override { return inner_->LastFailure(); }

private:
    std::unique_ptr<ByteDevice> inner_;
    std::function<bool()> waitsCut_;
};

} // namespace skz
