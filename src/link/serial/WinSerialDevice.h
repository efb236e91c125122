#pragma once

#include "link/serial/ByteDevice.h"

#include <array>

namespace skz {

// A COM port through the Windows serial API, in blocking mode with read time-outs: the
// system's own blocking serial class. Bytes that a wait finds are kept for the next Read.
class WinSerialDevice final : public ByteDevice {
public:
    WinSerialDevice() = default;
    ~WinSerialDevice() override;
    WinSerialDevice(const WinSerialDevice&) = delete;
    WinSerialDevice& operator=(const WinSerialDevice&) = delete;

    bool Open(const std::string& name) override;
    bool Configure(std::int32_t baud) override;
    bool Write(std::span<const Byte> bytes) override;
    Wait WaitForBytes(std::chrono::milliseconds timeout) override;
    std::size_t Read(std::span<Byte> into) override;
    bool SetDtr(bool high) override;
    Failure LastFailure() const override { return failure_; }

private:
    // Reads what arrives within `timeout` (none: what is there) into the read-ahead; false
    // when the device has failed.
    bool ReadAhead(std::chrono::milliseconds timeout);
    // Sets how long a read waits for its first byte, with the write time-out.
    bool SetReadWait(unsigned long waitMs);
    void Fail(unsigned long error);

    void* handle_ = nullptr;
    std::array<Byte, 4096> ahead_{};
    std::size_t aheadBegin_ = 0;
    std::size_t aheadEnd_ = 0;
    unsigned long readWaitMs_ = ~0UL;
    Failure failure_;
};

} // namespace skz
