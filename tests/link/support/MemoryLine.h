#pragma once

// An in-memory serial line for tests: the far end schedules bytes at points of a virtual
// clock, and a wait costs no real time: it moves the clock to the next arrival or by the
// whole time-out.

#include "link/serial/ByteDevice.h"
#include "link/session/StationSession.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace skz::test {

using namespace std::chrono_literals;

class MemoryLine {
public:
    // The far end sends these bytes, arriving `after` from now.
    void Send(std::string_view bytes, std::chrono::milliseconds after = 0ms);
    // Runs with every chunk the program writes, after it is recorded.
    void OnWrite(std::function<void(std::string_view)> responder);
    // From now on every wait fails at once, as when the device is pulled out.
    void Vanish() { vanished_ = true; }
    // From now on every write throws, as a driver that fails by an exception.
    void ThrowOnWrite() { throwing_ = true; }

    const std::string& Written() const { return written_; }
    std::chrono::milliseconds Now() const { return now_; }
    // Waits that ended by time-out, as counted by the device.
    int TimedOutWaits() const { return timedOutWaits_; }
    std::optional<bool> Dtr() const { return dtr_; }

    bool openable = true;
    bool configurable = true;
    ByteDevice::Failure failure;
    bool hasModemLines = true;
    std::string openedName;
    std::optional<std::int32_t> configuredBaud;

private:
    friend class MemoryDevice;
    struct Arrival {
        std::chrono::milliseconds at;
        Byte byte;
    };

    ByteDevice::Wait WaitForBytes(std::chrono::milliseconds timeout);
    std::size_t Read(std::span<Byte> into);
    bool Write(std::span<const Byte> bytes);

    std::chrono::milliseconds now_{0};
    std::deque<Arrival> arrivals_;
    std::string written_;
    std::function<void(std::string_view)> responder_;
    int timedOutWaits_ = 0;
    bool vanished_ = false;
    bool throwing_ = false;
    std::optional<bool> dtr_;
};

class MemoryDevice final : public ByteDevice {
public:
    explicit MemoryDevice(std::shared_ptr<MemoryLine> line) : line_(std::move(line)) {}

    bool Open(const std::string& name) override;
    bool Configure(std::int32_t baud) override;
    bool Write(std::span<const Byte> bytes) override { return line_->Write(bytes); }
    Wait WaitForBytes(std::chrono::milliseconds timeout) override {
        return line_->WaitForBytes(timeout);
    }
    std::size_t Read(std::span<Byte> into) override { return line_->Read(into); }
    bool SetDtr(bool high) override;
    std::chrono::steady_clock::time_point Now() const override {
        return std::chrono::steady_clock::time_point(line_->Now());
    }
    Failure LastFailure() const override { return line_->failure; }

private:
    std::shared_ptr<MemoryLine> line_;
};

// Makes a session's OpenPort open devices on `line` for as long as it lives; the system's
// serial port again afterwards. The session is its own unless it is given one (the
// windows').
class MemoryPort {
public:
    MemoryPort() : MemoryPort(own_) {}
    explicit MemoryPort(StationSession& session);
    ~MemoryPort();
    MemoryPort(const MemoryPort&) = delete;
    MemoryPort& operator=(const MemoryPort&) = delete;

    MemoryLine& line() { return *line_; }
    StationSession& session() { return session_; }
    // Makes devices on the line, for another session.
    DeviceFactory Device() const;
    // OpenPort on the line, with the given speed text.
    void Open(std::string_view speed = "9600");

private:
    StationSession own_;
    StationSession& session_;
    std::shared_ptr<MemoryLine> line_ = std::make_shared<MemoryLine>();
};

} // namespace skz::test
