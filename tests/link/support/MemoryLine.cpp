/*
 * Carries bytes both ways between the program and a scripted far end. Send queues arrivals,
 * WaitForBytes moves the clock up to them, and Read hands over those that are due. Write records a
 * chunk and then calls the responder, which may call Send at once to schedule its reply from the
 * current time.
 */
#include "MemoryLine.h"

#include <stdexcept>

namespace skz::test {

void MemoryLine::Send(std::string_view bytes, std::chrono::milliseconds after) {
    const auto at = now_ + after;
    for (const char c : bytes) {
        arrivals_.push_back({at, static_cast<Byte>(c)});
    }
}

void MemoryLine::OnWrite(std::function<void(std::string_view)> responder) {
    responder_ = std::move(responder);
}

ByteDevice::Wait MemoryLine::WaitForBytes(std::chrono::milliseconds timeout) {
    if (vanished_) {
        return ByteDevice::Wait::Failed;
    }
    // The front alone is examined, so bytes leave in the order of the Send calls: one due at 5 ms
    // waits behind an earlier one due at 50 ms.
    if (!arrivals_.empty() && arrivals_.front().at <= now_ + timeout) {
        // An arrival may be overdue already, and the clock must not run backwards to it.
        now_ = std::max(now_, arrivals_.front().at);
        return ByteDevice::Wait::Ready;
    }
    now_ += timeout;
    ++timedOutWaits_;
    return ByteDevice::Wait::TimedOut;
}

std::size_t MemoryLine::Read(std::span<Byte> into) {
    std::size_t count = 0;
    while (count < into.size() && !arrivals_.empty() && arrivals_.front().at <= now_) {
        into[count++] = arrivals_.front().byte;
        arrivals_.pop_front();
    }
    return count;
}

bool MemoryLine::Write(std::span<const Byte> bytes) {
    if (throwing_) {
        throw std::runtime_error("the device failed");
    }
    if (vanished_) {
        return false;
    }
    const std::string chunk(bytes.begin(), bytes.end());
    written_ += chunk;
    if (responder_) {
        responder_(chunk);
    }
    return true;
}

bool MemoryDevice::Open(const std::string& name) {
    line_->openedName = name;
    return line_->openable;
}

bool MemoryDevice::Configure(std::int32_t baud) {
    line_->configuredBaud = baud;
    return line_->configurable;
}

bool MemoryDevice::SetDtr(bool high) {
    if (!line_->hasModemLines) {
        return false;
    }
    line_->dtr_ = high;
    return true;
}

MemoryPort::MemoryPort(StationSession& session) : session_(session) {
    session_.UseDevice(Device());
}

MemoryPort::~MemoryPort() {
    session_.ClosePort();
    session_.UseDevice({});
}

DeviceFactory MemoryPort::Device() const {
    // The factory and its devices share ownership of the line, so it outlives the MemoryPort while
    // one of them remains.
    return [line = line_] { return std::make_unique<MemoryDevice>(line); };
}

void MemoryPort::Open(std::string_view speed) {
    if (!session_.OpenPort("COM1", speed)) {
        throw std::runtime_error("the memory line did not open");
    }
}

} // namespace skz::test
