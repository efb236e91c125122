#pragma once

// A device that passes everything through to the one it wraps and writes the traffic to a
// trace: one line per burst in each direction, with the time of its first byte, "TX" for
// bytes sent and "RX" for bytes received, the bytes as printable text with escapes, and for
// a complete Modbus ASCII frame its decoding after " | ", and for an answer that fails its
// checks against the request before it, the reason after "; rejected: ". Opening, the line
// settings, DTR and closing get lines of their own, marked "--". BlockSerial sees no difference.
//
// A burst ends when the direction changes, when a wait for bytes times out (silence), when
// a received line that holds more than line ends is complete (CR LF), and at MAX_BURST
// bytes (the rest goes on in the next line); so the trace holds exactly the bytes the line
// carried, and never more than one burst of them in memory.

#include "link/serial/ByteDevice.h"
#include "link/serial/TraceLog.h"
#include "proto/modbus/FrameText.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skz {

class TraceDevice final : public ByteDevice {
public:
    static constexpr std::size_t MAX_BURST = ModBusDef::CMAXMESSAGE + 1;

    TraceDevice(std::unique_ptr<ByteDevice> inner, std::unique_ptr<TraceLog> log);
    ~TraceDevice() override;
    TraceDevice(const TraceDevice&) = delete;
    TraceDevice& operator=(const TraceDevice&) = delete;

    bool Open(const std::string& name) override;
    bool Configure(std::int32_t baud) override;
    bool Write(std::span<const Byte> bytes) override;
    Wait WaitForBytes(std::chrono::milliseconds timeout) override;
    std::size_t Read(std::span<Byte> into) override;
    bool SetDtr(bool high) override;
    std::chrono::steady_clock::time_point Now() const override { return inner_->Now(); }
    Failure LastFailure() const override { return inner_->LastFailure(); }

private:
    enum class Direction { None, Sent, Received };

    void Add(Direction direction, Byte byte);
    bool ReceivedLineComplete() const;
    void EndBurst();
    void Event(const std::string& text);

    std::unique_ptr<ByteDevice> inner_;
    std::unique_ptr<TraceLog> log_;
    Direction direction_ = Direction::None;
    std::string burstTime_;
    std::vector<Byte> burst_;
    bool failureTraced_ = false;
    // The last request sent, until its answer has been traced.
    std::optional<AskedRequest> asked_;
};

} // namespace skz
