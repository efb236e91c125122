/*
 * Feeds the pool from a round kept in the database, which several collectors work through at once.
 * Take claims a station and notes it in held_; the pool then ends that claim with Finished, which
 * writes the call's end, or with PutBack, which undoes it. Look copies the round's counts and next
 * due time onto the pool's clock, and Done and NextDue answer from that copy without a statement.
 * A failed claim, end, put-back or look sets failed_, after which nothing more is claimed, but
 * calls still held are finished.
 */
#include "cli/sweep/SharedQueue.h"

#include "cli/sweep/SweepCallWords.h"

#include <QCoreApplication>
#include <QUuid>
#include <algorithm>

namespace skz::cli {

namespace {

// How often a sweep with nothing to call looks whether another collector's calls have
// ended or brought retries, and the shortest wait before it looks again.
constexpr std::chrono::milliseconds LOOK_AGAIN{5000};
constexpr std::chrono::milliseconds SHORTEST_WAIT{250};

} // namespace

// settings_ is declared before claim_ and lost_, so both may be built from it after the parameter
// has been moved away. The UUID keeps two sweeps of one collector apart even if a process number
// comes round again.
SharedQueue::SharedQueue(QueueDb& db, std::vector<RoundStation> stations,
                         SharedQueueSettings settings, const Console& console)
    : db_(db), stations_(std::move(stations)), settings_(std::move(settings)), console_(console),
      claim_(settings_.collector + "/" + std::to_string(QCoreApplication::applicationPid()) + "/" +
             QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()),
      lost_(settings_.modems.size(), false) {
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        indexOf_[stations_[i].phone] = i;
    }
}

// An entry's place in the list is the station index that the other methods take, so the order must
// stay that of stations_.
std::vector<StationEntry> SharedQueue::Entries() const {
    std::vector<StationEntry> entries;
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        StationEntry entry;
        entry.line = i + 1;
        entry.name = stations_[i].name;
        entry.phone = stations_[i].phone;
        entry.speed = stations_[i].speed;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The first failure is printed and later ones are silent; failed_ is never cleared.
void SharedQueue::Report(const std::string& problem) {
    if (!failed_) {
        console_.Error("the queue's database failed: " + problem +
                       "; this sweep claims no more stations");
    }
    failed_ = true;
}

std::optional<std::size_t> SharedQueue::Take(std::size_t modem, Time now) {
    if (failed_ || modem >= lost_.size() || lost_[modem]) {
        return std::nullopt;
    }
    std::string why;
    std::optional<QueueClaim> claimed;
    {
        // The block ends the timing before Look starts its own; otherwise Look's time would be
        // counted twice.
        const Timed timed(cost_);
        claimed = db_.Claim(settings_.round, settings_.collector, claim_, settings_.modems[modem],
                            settings_.lease, why);
    }
    if (!why.empty()) {
        Report(why);
        return std::nullopt;
    }
    // With nothing to claim, the round is looked at so that Done and NextDue can tell an empty
    // round from one that has to be waited for.
    if (!claimed) {
        Look(now);
        return std::nullopt;
    }
    const auto found = indexOf_.find(claimed->phone);
    if (found == indexOf_.end()) {
        // Not in the list this sweep began with: the round cannot have grown; give it back.
        db_.PutBack(settings_.round, claimed->phone, claim_);
        return std::nullopt;
    }
    const std::size_t station = found->second;
    held_[station] = {claimed->attempt, claimed->claimedMs, settings_.modems[modem]};
    attempts_[station] = claimed->attempt;
    waitingAgain_.erase(station);
    // The claim has changed the round, so the counts of the last look no longer hold; Done stays
    // false until the next look.
    lookedAt_ = Time{-1};
    return station;
}

void SharedQueue::Finished(std::size_t station, const SweepResult& result, bool mayRetry,
                           Time now) {
    const auto found = held_.find(station);
    // A station without a claim of this sweep is ignored, which also makes a second end of the
    // same call harmless to the round.
    if (found == held_.end()) {
        return;
    }
    const Held held = found->second;
    held_.erase(found);
    QueueCallEnd end;
    // The attempt number is the one the database gave with the claim, so calls made by other
    // collectors count towards the limit too.
    const NextCall next = AfterCall(settings_.rules, result.outcome, held.attempt, mayRetry);
    if (next == NextCall::None) {
        end.state = result.outcome == OUTCOME_OK ? ROUND_DONE : ROUND_FAILED;
    } else {
        end.state = ROUND_WAITING;
        // After a stop the wait is 0, so the station is due again at once.
        end.retryAfterMs = next == NextCall::Later ? settings_.rules.retryAfter.count() : 0;
    }
    end.attempt = held.attempt;
    end.claimedMs = held.claimedMs;
    end.modem = held.modem;
    end.outcome = result.outcome;
    end.problem = result.problem;
    // The pool's counts add up the station's calls; the round keeps each call's own.
    auto& before = counted_[station];
    // If the first call brought 40 new records and the pool's total after the second is 55, the
    // second call is stored with 15.
    end.recordsNew = result.recordsNew - before.recordsNew;
    end.recordsKnown = result.recordsKnown - before.recordsKnown;
    end.rejected = result.rejected - before.rejected;
    before = {result.recordsNew, result.recordsKnown, result.rejected};
    end.readEnd = result.readEnd;
    bool stored = false;
    {
        const Timed timed(cost_);
        stored =
            db_.Finish(settings_.round, stations_[station].phone, settings_.collector, claim_, end);
    }
    if (!stored) {
        Report(db_.Problem());
    }
    if (next == NextCall::Later) {
        waitingAgain_.insert(station);
    }
    Look(now);
}

void SharedQueue::PutBack(std::size_t station) {
    if (held_.erase(station) == 0) {
        return;
    }
    // The claim led to no call, so its attempt is taken back: a station claimed for attempt 2
    // shows 1 again.
    --attempts_[station];
    const Timed timed(cost_);
    if (!db_.PutBack(settings_.round, stations_[station].phone, claim_)) {
        Report(db_.Problem());
    }
    lookedAt_ = Time{-1};
}

std::vector<std::size_t> SharedQueue::ModemLost(std::size_t modem) {
    if (modem < lost_.size()) {
        lost_[modem] = true;
    }
    // The round's stations stay for the other modems and collectors.
    return {};
}

// Running calls come first: even after a database failure or the loss of the last modem, the sweep
// is not done while a claim is held, because its end must still be written.
bool SharedQueue::Done() const {
    if (!held_.empty()) {
        return false;
    }
    if (failed_ || std::all_of(lost_.begin(), lost_.end(), [](bool lost) { return lost; })) {
        return true;
    }
    // A look made since the last claim or put-back is required; the zeros that the counts start
    // with prove nothing.
    return lookedAt_ >= Time{0} && waiting_ == 0 && othersCalling_ == 0;
}

std::optional<SharedQueue::Time> SharedQueue::NextDue() const {
    return nextDue_;
}

int SharedQueue::Attempts(std::size_t station) const {
    const auto found = attempts_.find(station);
    return found == attempts_.end() ? 0 : found->second;
}

bool SharedQueue::Waiting(std::size_t station) const {
    return !failed_ && waitingAgain_.contains(station);
}

// With a lease of 90 seconds, a renewal goes out at most every 30. One statement renews all leases
// under claim_.
void SharedQueue::Tick(Time now) {
    if (held_.empty() || failed_ || now - renewedAt_ < settings_.lease / 3) {
        return;
    }
    // Set before the statement, so a failed renewal is tried again after another third of the
    // lease and not on every tick.
    renewedAt_ = now;
    const Timed timed(cost_);
    if (!db_.Renew(settings_.round, claim_, settings_.lease)) {
        console_.Error("the leases of this sweep's calls could not be renewed: " + db_.Problem());
    }
}

void SharedQueue::Look(Time now) {
    if (failed_) {
        return;
    }
    std::optional<RoundOutlook> outlook;
    {
        const Timed timed(cost_);
        outlook = db_.Outlook(settings_.round, settings_.collector, claim_);
    }
    if (!outlook) {
        Report(db_.Problem());
        return;
    }
    lookedAt_ = now;
    waiting_ = outlook->waiting;
    othersCalling_ = outlook->othersCalling;
    nextDue_.reset();
    // Database times are on another clock, so just their distance from the database's own now is
    // carried over. A due time of 61000 at nowMs 60000 becomes now plus 1000 ms; a time already
    // past becomes now.
    const auto after = [&](std::int64_t dbTime) {
        return now + std::chrono::milliseconds(std::max<std::int64_t>(0, dbTime - outlook->nowMs));
    };
    if (outlook->nextDueMs) {
        nextDue_ = after(*outlook->nextDueMs);
    }
    if (outlook->nextLapseMs) {
        // The extra millisecond puts the look just past the lapse. A lease with 30 seconds left is
        // still looked at after 5, since the other collector may end its call or leave a retry
        // before then.
        const Time lapse = std::min(after(*outlook->nextLapseMs + 1), now + LOOK_AGAIN);
        nextDue_ = nextDue_ ? std::min(*nextDue_, lapse) : lapse;
    }
    if (nextDue_) {
        // Applied last, so that a station already due does not make the pool ask the database
        // without a pause.
        nextDue_ = std::max(*nextDue_, now + SHORTEST_WAIT);
    }
}

} // namespace skz::cli
