#pragma once

#include "link/serial/ByteDevice.h"

#include <QSerialPort>

namespace skz {

// A serial port through Qt Serial Port, used in blocking mode (no event loop needed).
class QtSerialDevice final : public ByteDevice {
public:
    bool Open(const std::string& name) override;
    bool Configure(std::int32_t baud) override;
    bool Write(std::span<const Byte> bytes) override;
    Wait WaitForBytes(std::chrono::milliseconds timeout) override;
    std::size_t Read(std::span<Byte> into) override;
    bool SetDtr(bool high) override;
    Failure LastFailure() const override;

private:
    QSerialPort port_;
    std::string device_;
};

} // namespace skz
