/*
 * Decides which station a modem may call next, holding each as Waiting, Calling or Finished. Take
 * moves a station to Calling, and Finished or PutBack must follow before it can be taken again.
 * The caller passes in the time, on one clock for all calls.
 */
#include "cli/sweep/SweepQueue.h"

#include <algorithm>

namespace skz::cli {

SweepQueue::SweepQueue(const std::vector<QueuedStation>& stations, std::vector<PoolModem> modems,
                       SweepRules rules)
    : modems_(std::move(modems)), lost_(modems_.size(), false), rules_(rules) {
    for (const auto& station : stations) {
        // Due at 0, so every station may be called from the start.
        stations_.push_back({station, State::Waiting, 0, Time{0}});
    }
}

bool SweepQueue::MayCall(std::size_t modem, const Entry& entry) const {
    if (lost_[modem]) {
        return false;
    }
    return entry.station.pinnedTo ? *entry.station.pinnedTo == modem
                                  : modems_[modem].servesUnpinned;
}

bool SweepQueue::AnyModemMayCall(const Entry& entry) const {
    for (std::size_t modem = 0; modem < modems_.size(); ++modem) {
        if (MayCall(modem, entry)) {
            return true;
        }
    }
    return false;
}

std::optional<std::size_t> SweepQueue::Take(std::size_t modem, Time now) {
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        Entry& entry = stations_[i];
        // The first match in the list's order wins, so a retry that is due goes before later
        // stations not yet called.
        if (entry.state == State::Waiting && entry.due <= now && MayCall(modem, entry)) {
            entry.state = State::Calling;
            ++entry.attempts;
            return i;
        }
    }
    return std::nullopt;
}

void SweepQueue::Finished(std::size_t station, std::string_view outcome, bool mayRetry, Time now) {
    Entry& entry = stations_[station];
    // A stop ends this sweep: the stations file's next sweep calls every station anew.
    if (AfterCall(rules_, outcome, entry.attempts, mayRetry) == NextCall::Later &&
        AnyModemMayCall(entry)) {
        entry.state = State::Waiting;
        // The wait runs from the call's end: ended at 60000 ms, with 300 s to wait, it is due at
        // 360000.
        entry.due = now + rules_.retryAfter;
    } else {
        entry.state = State::Finished;
    }
}

void SweepQueue::PutBack(std::size_t station) {
    Entry& entry = stations_[station];
    entry.state = State::Waiting;
    // Undoes Take's count; the due time has passed already, so another modem may take the station
    // at once.
    --entry.attempts;
}

std::vector<std::size_t> SweepQueue::ModemLost(std::size_t modem) {
    lost_[modem] = true;
    std::vector<std::size_t> stranded;
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        Entry& entry = stations_[i];
        // A station being called is left alone; Finished checks for a remaining modem when its
        // call ends.
        if (entry.state == State::Waiting && !AnyModemMayCall(entry)) {
            entry.state = State::Finished;
            stranded.push_back(i);
        }
    }
    return stranded;
}

bool SweepQueue::Done() const {
    return std::all_of(stations_.begin(), stations_.end(),
                       [](const Entry& entry) { return entry.state == State::Finished; });
}

std::optional<SweepQueue::Time> SweepQueue::NextDue() const {
    std::optional<Time> next;
    for (const auto& entry : stations_) {
        if (entry.state == State::Waiting && AnyModemMayCall(entry) &&
            (!next || entry.due < *next)) {
            next = entry.due;
        }
    }
    return next;
}

} // namespace skz::cli
