/*
 * Turns a byte device into blocking reads, raw writes and AT command exchanges. Received bytes
 * pass through one queue: NextByte refills it from the device only when it is empty, and raw reads
 * and AT answer lines both take from its front, so bytes left by one operation reach the next. An
 * AT operation sends its command, then hands its answer lines to a verdict function that ends it
 * or reads on. Failures stay in one shared last error that later operations overwrite, so it must
 * be checked right after the call.
 */
#include "link/serial/BlockSerial.h"

#include <array>

namespace skz {

namespace {

using ModBusDef::CR;
using ModBusDef::LF;

// A dial waits this many AT time-outs of silence for its outcome.
constexpr int DIAL_TIMEOUTS = 90;
// Bounds on what an AT operation keeps of a modem that talks without a line end, or
// without a deciding line; the silence limit still restarts with every byte.
constexpr std::size_t MAX_LINE = 256;
constexpr std::size_t MAX_ANSWER_TEXT = 4096;

} // namespace

BlockSerial::BlockSerial(std::unique_ptr<ByteDevice> device) : device_(std::move(device)) {}

void BlockSerial::Connect(const std::string& deviceName) {
    lastError_ = device_->Open(deviceName) ? ErrOk : ErrDevice;
}

void BlockSerial::Config(std::int32_t baud) {
    lastError_ = device_->Configure(baud) ? ErrOk : ErrDevice;
}

void BlockSerial::SendByte(Byte byte) {
    lastError_ = device_->Write(std::span(&byte, 1)) ? ErrOk : ErrDevice;
}

void BlockSerial::SendString(std::string_view bytes) {
    const auto* data = reinterpret_cast<const Byte*>(bytes.data());
    lastError_ = device_->Write(std::span(data, bytes.size())) ? ErrOk : ErrDevice;
}

Byte BlockSerial::RecvByte(std::chrono::milliseconds timeout) {
    pairPartner_ = 0;
    return NextByte(timeout).value_or(0);
}

std::size_t BlockSerial::WaitingData() {
    // The zero wait only polls; a time-out or failure here leaves LastError as it was.
    if (device_->WaitForBytes(std::chrono::milliseconds{0}) == ByteDevice::Wait::Ready) {
        PullReady();
    }
    return received_.size();
}

std::string BlockSerial::ATCommand(std::string_view command) {
    return RunAtCommand(command, atTimeout_, TimePoint::max(),
                        [](std::string_view line) -> std::optional<bool> {
                            if (line == "OK") {
                                return true;
                            }
                            if (line == "ERROR") {
                                return false;
                            }
                            return std::nullopt;
                        });
}

std::string BlockSerial::ATConnect(std::string_view command) {
    // With the 1000 ms time-out this allows 90 s of silence, while the deadline ends the dial
    // after 120 s even if bytes keep coming.
    return RunAtCommand(command, DIAL_TIMEOUTS * atTimeout_, device_->Now() + DIAL_LIMIT,
                        [](std::string_view line) -> std::optional<bool> {
                            if (line.starts_with("CONNECT")) {
                                return true;
                            }
                            if (line == "NO CARRIER" || line == "ERROR" || line == "BUSY" ||
                                line == "NO DIALTONE") {
                                return false;
                            }
                            return std::nullopt;
                        });
}

void BlockSerial::DTR(bool high) {
    device_->SetDtr(high);
}

std::string BlockSerial::RunAtCommand(std::string_view command, std::chrono::milliseconds silence,
                                      TimePoint deadline, const LineVerdict& verdict) {
    // Cleared first, so that an operation ending in silence or a device failure counts as not
    // successful.
    atResult_ = false;
    SendString(std::string(command) + static_cast<char>(CR));
    std::string answer;
    while (const auto line = ReadLine(silence, deadline)) {
        // A line that does not fit is left out of the text but still judged below: with 4000
        // characters kept, a line of 100 is dropped, yet it can end the operation.
        if (answer.size() + line->size() < MAX_ANSWER_TEXT) {
            answer += *line;
            answer += "\r\n";
        }
        if (const auto decided = verdict(*line)) {
            atResult_ = *decided;
            break;
        }
    }
    // The second half of the deciding line's CR LF (or LF CR) is part of that line when it
    // is already here; whatever follows stays for the next read.
    if (!received_.empty() && received_.front() == pairPartner_) {
        received_.pop_front();
    }
    pairPartner_ = 0;
    return answer;
}

std::optional<std::string> BlockSerial::ReadLine(std::chrono::milliseconds silence,
                                                 TimePoint deadline) {
    std::string line;
    while (true) {
        const auto now = device_->Now();
        if (now >= deadline) {
            lastError_ = ErrTimeout;
            return std::nullopt;
        }
        // Rounded up, so that a remainder under one millisecond still waits 1 ms instead of
        // turning into a wait of zero.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        const auto byte = NextByte(std::min(silence, left));
        if (!byte) {
            // Characters of an unfinished line are dropped here, so text without a line end never
            // reaches the verdict.
            return std::nullopt;
        }
        if (*byte == CR || *byte == LF) {
            // For "OK" CR LF, the CR returns the line and makes LF the partner; the LF is then
            // skipped here instead of giving an empty line. A further LF would give one.
            if (*byte == pairPartner_) {
                pairPartner_ = 0;
                continue;
            }
            pairPartner_ = *byte == CR ? LF : CR;
            return line;
        }
        pairPartner_ = 0;
        // Characters beyond the limit are still consumed, so the next line starts at its proper
        // place.
        if (line.size() < MAX_LINE) {
            line += static_cast<char>(*byte);
        }
    }
}

std::optional<Byte> BlockSerial::NextByte(std::chrono::milliseconds timeout) {
    if (received_.empty()) {
        switch (device_->WaitForBytes(timeout)) {
        case ByteDevice::Wait::Ready:
            PullReady();
            break;
        case ByteDevice::Wait::TimedOut:
            lastError_ = ErrTimeout;
            return std::nullopt;
        case ByteDevice::Wait::Failed:
            lastError_ = ErrDevice;
            return std::nullopt;
        }
        if (received_.empty()) {
            // Ready, yet nothing to read: the device has nothing more to give.
            lastError_ = ErrDevice;
            return std::nullopt;
        }
    }
    // A byte from the queue also clears an earlier time-out or device error.
    lastError_ = ErrOk;
    const Byte byte = received_.front();
    received_.pop_front();
    return byte;
}

void BlockSerial::PullReady() {
    std::array<Byte, 256> chunk{};
    while (const auto got = device_->Read(chunk)) {
        received_.insert(received_.end(), chunk.begin(), chunk.begin() + got);
        // A chunk that is not full means the device is drained: 600 bytes come as 256, 256 and 88,
        // and the last ends the loop without another read.
        if (got < chunk.size()) {
            break;
        }
    }
}

} // namespace skz
