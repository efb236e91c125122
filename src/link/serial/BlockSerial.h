#pragma once

// The blocking serial class every protocol of the program is built on: single-byte reads
// with a time-out, raw writes, and the modem's AT command exchanges. It reports failures
// through LastError() and never throws for them.

#include "link/serial/ByteDevice.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace skz {

class BlockSerial {
public:
    static constexpr int ErrOk = 0;
    static constexpr int ErrTimeout = 9997;
    // The device could not be opened or configured, or failed while open.
    static constexpr int ErrDevice = 9999;

    static constexpr std::chrono::seconds DIAL_LIMIT{120};

    explicit BlockSerial(std::unique_ptr<ByteDevice> device);

    void Connect(const std::string& deviceName);
    // The speed given, 8 data bits, no parity, one stop bit, no flow control.
    void Config(std::int32_t baud);

    void SendByte(Byte byte);
    void SendString(std::string_view bytes);
    // The next received byte, bytes already buffered first; 0 with ErrTimeout when none
    // arrives within the time-out (0 = do not wait), 0 with ErrDevice when the device fails.
    Byte RecvByte(std::chrono::milliseconds timeout);
    // Bytes that can be read without waiting.
    std::size_t WaitingData();

    // Sends the command and one CR, then reads answer lines until "OK" (ATResult true),
    // "ERROR", or AtTimeout() of silence. Returns the lines read.
    std::string ATCommand(std::string_view command);
    // Sends the dial command and one CR, then reads answer lines until one begins with
    // "CONNECT" (ATResult true), a failure line, 90 x AtTimeout() of silence, or
    // DIAL_LIMIT in all (a modem that reports status lines unasked would otherwise keep
    // the dial waiting for ever).
    std::string ATConnect(std::string_view command);
    bool ATResult() const { return atResult_; }
    std::chrono::milliseconds AtTimeout() const { return atTimeout_; }

    // Raises or drops DTR; a device without modem lines ignores it.
    void DTR(bool high);

    int LastError() const { return lastError_; }
    // The device's clock (a test device's clock is not real time).
    std::chrono::steady_clock::time_point Now() const { return device_->Now(); }

private:
    // What a line means to the running AT operation: true ends it with success, false
    // with failure, none reads on.
    using LineVerdict = std::function<std::optional<bool>(std::string_view)>;

    using TimePoint = std::chrono::steady_clock::time_point;

    std::string RunAtCommand(std::string_view command, std::chrono::milliseconds silence,
                             TimePoint deadline, const LineVerdict& verdict);
    std::optional<std::string> ReadLine(std::chrono::milliseconds silence, TimePoint deadline);
    std::optional<Byte> NextByte(std::chrono::milliseconds timeout);
    void PullReady();

    std::unique_ptr<ByteDevice> device_;
    std::deque<Byte> received_;
    int lastError_ = ErrOk;
    bool atResult_ = false;
    std::chrono::milliseconds atTimeout_{1000};
    // After a line ended with CR (LF), an LF (CR) straight after it completes the pair.
    Byte pairPartner_ = 0;
};

} // namespace skz
