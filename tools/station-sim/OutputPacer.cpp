/*
 * Gives each outgoing character a deadline counted from the start of its segment, a run queued at
 * one speed without the queue running empty. Callers queue bytes, wait for the next deadline and
 * take what is due.
 */
#include "station-sim/OutputPacer.h"

#include <algorithm>

namespace skz::sim {

Nanoseconds LineTime(std::int64_t characters, std::int32_t baud) {
    if (baud <= 0) {
        return Nanoseconds{0};
    }
    constexpr std::int64_t NS_PER_CHARACTER_AT_1_BAUD = BITS_PER_CHARACTER * 1'000'000'000;
    // Split so that the product cannot overflow however long the output runs.
    const std::int64_t whole = characters / baud;
    const std::int64_t rest = characters % baud;
    // At 9600 baud one character takes 1041667 ns, rounded up from 1041666.67; 9600 characters
    // take exactly 10 s, all from the whole part.
    const std::int64_t restNs = (rest * NS_PER_CHARACTER_AT_1_BAUD + baud - 1) / baud;
    return Nanoseconds{whole * NS_PER_CHARACTER_AT_1_BAUD + restNs};
}

void OutputPacer::Queue(std::span<const Byte> bytes, std::int32_t baud, TimePoint now) {
    if (bytes.empty()) {
        return;
    }
    if (queue_.empty() || baud != segmentBaud_) {
        segmentStart_ = DrainedAt(now);
        segmentCharacters_ = 0;
        segmentBaud_ = baud;
    }
    for (const Byte byte : bytes) {
        ++segmentCharacters_;
        queue_.push_back({segmentStart_ + LineTime(segmentCharacters_, baud), byte});
    }
}

std::optional<TimePoint> OutputPacer::NextDue() const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.front().due;
}

std::vector<Byte> OutputPacer::TakeDue(TimePoint now) {
    std::vector<Byte> due;
    // Deadlines never decrease along the queue, so the first one still ahead ends the search.
    while (!queue_.empty() && queue_.front().due <= now) {
        due.push_back(queue_.front().byte);
        queue_.pop_front();
    }
    return due;
}

TimePoint OutputPacer::DrainedAt(TimePoint now) const {
    return queue_.empty() ? now : std::max(now, queue_.back().due);
}

} // namespace skz::sim
