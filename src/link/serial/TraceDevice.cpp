/*
 * Forwards each call to the wrapped device and records the outcome in a TraceLog. Write and Read
 * feed single bytes to Add, which gathers them in `burst_`; EndBurst turns the burst into one
 * trace line and clears it. `asked_` carries the last request from its sent burst to the received
 * line that answers it.
 */
#include "link/serial/TraceDevice.h"

#include "proto/modbus/FrameText.h"
#include "proto/text/EscapedText.h"

#include <algorithm>

namespace skz {

namespace {

bool IsLineEnd(Byte byte) {
    return byte == ModBusDef::CR || byte == ModBusDef::LF;
}

std::string FailureText(const ByteDevice& device) {
    const auto reason = device.LastFailure().reason;
    return reason.empty() ? " failed" : " failed: " + reason;
}

} // namespace

TraceDevice::TraceDevice(std::unique_ptr<ByteDevice> inner, std::unique_ptr<TraceLog> log)
    : inner_(std::move(inner)), log_(std::move(log)) {
    burst_.reserve(MAX_BURST);
}

// The pending burst goes out first, so that its bytes stand before the close line.
TraceDevice::~TraceDevice() {
    EndBurst();
    Event("close");
}

bool TraceDevice::Open(const std::string& name) {
    const bool opened = inner_->Open(name);
    Event("open " + name + (opened ? "" : FailureText(*inner_)));
    return opened;
}

bool TraceDevice::Configure(std::int32_t baud) {
    const bool configured = inner_->Configure(baud);
    Event("line " + std::to_string(baud) + " 8N1" + (configured ? "" : FailureText(*inner_)));
    return configured;
}

bool TraceDevice::Write(std::span<const Byte> bytes) {
    const bool written = inner_->Write(bytes);
    if (!written) {
        // How much of it went out is not known: the trace shows none of it.
        EndBurst();
        Event("write of " + std::to_string(bytes.size()) + " bytes failed");
        return false;
    }
    for (const Byte byte : bytes) {
        Add(Direction::Sent, byte);
    }
    return true;
}

ByteDevice::Wait TraceDevice::WaitForBytes(std::chrono::milliseconds timeout) {
    // Waiting means the sending is over: the request is logged before the wait, even if no answer
    // comes.
    if (direction_ == Direction::Sent) {
        EndBurst();
    }
    const Wait result = inner_->WaitForBytes(timeout);
    // A wait that looks without waiting is no silence on the line.
    if (result == Wait::TimedOut && timeout.count() > 0) {
        EndBurst();
    }
    if (result == Wait::Failed) {
        EndBurst();
        // A caller may go on polling a failed device; the flag keeps that to one line per
        // TraceDevice.
        if (!failureTraced_) {
            failureTraced_ = true;
            Event("device failed");
        }
    }
    return result;
}

std::size_t TraceDevice::Read(std::span<Byte> into) {
    const std::size_t count = inner_->Read(into);
    // Checked byte by byte, so two lines arriving in one read become two bursts.
    for (const Byte byte : into.first(std::min(count, into.size()))) {
        Add(Direction::Received, byte);
        if (ReceivedLineComplete()) {
            EndBurst();
        }
    }
    return count;
}

bool TraceDevice::SetDtr(bool high) {
    EndBurst();
    const bool done = inner_->SetDtr(high);
    Event(std::string("DTR ") + (high ? "high" : "low") + (done ? "" : " (no modem lines)"));
    return done;
}

// The burst is ended before the byte is stored, so it holds one direction and at most MAX_BURST
// bytes. The time is taken at its first byte; for sent bytes that is after the inner write has
// returned.
void TraceDevice::Add(Direction direction, Byte byte) {
    if (direction != direction_ || burst_.size() >= MAX_BURST) {
        EndBurst();
    }
    if (burst_.empty()) {
        direction_ = direction;
        burstTime_ = log_->Now();
    }
    burst_.push_back(byte);
}

// A lone CR LF does not count as a line: it stays in the burst and is logged together with what
// follows.
bool TraceDevice::ReceivedLineComplete() const {
    const auto size = burst_.size();
    return size >= 2 && burst_[size - 1] == ModBusDef::LF && burst_[size - 2] == ModBusDef::CR &&
           !std::all_of(burst_.begin(), burst_.end(), IsLineEnd);
}

void TraceDevice::EndBurst() {
    if (!burst_.empty()) {
        const bool sent = direction_ == Direction::Sent;
        std::string text = std::string(sent ? "TX" : "RX") + " \"" + EscapedText(burst_) + "\"";
        if (const auto frame =
                DescribeAsciiFrame(burst_, sent ? FrameSender::Master : FrameSender::Station)) {
            text += " | " + *frame;
        }
        if (sent) {
            // Only a complete received line uses up the request. If silence cuts an answer in two,
            // the first part leaves `asked_` set and the part ending in CR LF is the one checked,
            // by itself.
            asked_ = AskedBy(burst_);
        } else if (asked_ && ReceivedLineComplete()) {
            if (const auto rejection = RejectionOf(burst_, *asked_)) {
                text += "; rejected: " + *rejection;
            }
            asked_.reset();
        }
        log_->Line(burstTime_, text);
        burst_.clear();
    }
    // Reset even when the burst was empty, so the next byte starts a new burst with its own time.
    direction_ = Direction::None;
}

void TraceDevice::Event(const std::string& text) {
    log_->Line(log_->Now(), "-- " + text);
}

} // namespace skz
