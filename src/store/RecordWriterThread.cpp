/*
 * Runs a RecordWriter on its own thread, so that handing in a record costs the caller only a short
 * lock. Callers fill waiting_ and the counters under mutex_; the thread takes them once an
 * interval in TakeWaiting, writes without the lock and reports back through Publish. Finish and
 * Abandon set a flag, wake the thread and wait for done_, cutting the connection when the wait
 * runs out. mutex_ guards the flags, the socket and the counts shared by both sides.
 */
#include "store/RecordWriterThread.h"

#include "store/ConnectionCut.h"
#include "store/Database.h"
#include "store/DatabaseAt.h"

#include <QSqlDatabase>
#include <utility>

namespace skz::store {

RecordWriterThread::RecordWriterThread(const LocationChoice& where, ReadInfo info,
                                       std::chrono::milliseconds commitInterval,
                                       std::size_t queueBound)
    : queueBound_(queueBound),
      thread_(QThread::create([this, where, info = std::move(info), commitInterval] {
          Run(where, info, commitInterval);
      })) {
    // Qt finds the SQL drivers once a process, matching plugin file names against a
    // QRegularExpression (see the header): here, in the thread that starts the writer,
    // rather than in the writer's own at its first connection.
    QSqlDatabase::drivers();
    // Started only here, when all the members that Run uses have been constructed.
    thread_->start();
}

RecordWriterThread::~RecordWriterThread() {
    {
        const std::lock_guard lock(mutex_);
        // After Finish or Abandon one of the flags is set and the thread has already been joined.
        // Otherwise cutOff_ also reaches a connection still being made, through KeepSocket.
        if (!finishing_ && !abandoned_) {
            abandoned_ = true;
            cutOff_ = true;
            CutConnection(socket_);
            wake_.notify_all();
        }
    }
    thread_->wait();
}

// The caller must hold mutex_, which cannot be locked twice. The first problem stays, since later
// ones may only follow from it.
void RecordWriterThread::FailLocked(const StoreError& problem) {
    if (!problem_.Failed()) {
        problem_ = problem;
    }
    waiting_.clear();
}

void RecordWriterThread::Add(const DatedRecord& record) {
    const std::lock_guard lock(mutex_);
    ++counts_.received;
    if (problem_.Failed() || done_) {
        return;
    }
    // With a bound of 3, the fourth waiting record fails the history and all that wait are
    // dropped. Adding does not wake the thread, so the bound has to hold at least what arrives in
    // one commit interval.
    if (waiting_.size() >= queueBound_) {
        FailLocked(LimitError(StoreFault::QueueFull, static_cast<qint64>(queueBound_)));
        return;
    }
    waiting_.push_back(record);
}

void RecordWriterThread::CountRejected(int count) {
    const std::lock_guard lock(mutex_);
    rejectedWaiting_ += count;
}

void RecordWriterThread::CountFutureDated() {
    const std::lock_guard lock(mutex_);
    ++futureDated_;
    // Also a rejection, which reaches the read's row through the writer; the separate figure stays
    // in this class.
    ++rejectedWaiting_;
}

void RecordWriterThread::SetArchivePeriod(int seconds) {
    const std::lock_guard lock(mutex_);
    period_ = seconds;
}

bool RecordWriterThread::TakeWaiting(RecordWriter& writer,
                                     std::chrono::milliseconds commitInterval) {
    std::unique_lock lock(mutex_);
    // Only an end cuts the wait short; new records stay until the interval is over.
    wake_.wait_for(lock, commitInterval, [this] { return finishing_ || abandoned_; });
    if (abandoned_) {
        return false;
    }
    std::vector<DatedRecord> taken;
    // Swapped out under the lock and written after it is released, so Add does not wait for the
    // writer.
    taken.swap(waiting_);
    const int rejected = std::exchange(rejectedWaiting_, 0);
    const std::optional<int> period = period_;
    // Read under the same lock as the swap: when finishing_ is seen, everything handed in before
    // it is in taken. The records are still passed on though the result is false, and WriteRead
    // then commits them.
    const bool more = !finishing_;
    lock.unlock();
    for (const DatedRecord& record : taken) {
        writer.Add(record);
    }
    writer.CountRejected(rejected);
    if (period) {
        writer.SetArchivePeriod(*period);
    }
    return more;
}

void RecordWriterThread::Publish(const RecordWriter& writer) {
    const std::lock_guard lock(mutex_);
    // Received is left out, because Add counts it here, ahead of the writer.
    counts_.newRecords = writer.Counts().newRecords;
    counts_.known = writer.Counts().known;
    counts_.rejected = writer.Counts().rejected;
    if (writer.Failed()) {
        FailLocked(QueryFailedError(writer.Problem()));
    }
}

void RecordWriterThread::Run(const LocationChoice& where, ReadInfo info,
                             std::chrono::milliseconds commitInterval) {
    const auto end = [this](const StoreError& problem) {
        const std::lock_guard lock(mutex_);
        if (problem.Failed()) {
            FailLocked(problem);
        }
        // An abandoned read does not count as kept, even when its earlier commits went through.
        kept_ = !problem_.Failed() && !abandoned_;
        done_ = true;
        ended_.notify_all();
    };
    Database::Opened opened =
        OpenDatabaseAt(where, [this](const QSqlDatabase& db) { KeepSocket(db); });
    const StoreError problem = opened.db ? WriteRead(*opened.db, std::move(info), commitInterval)
                                         : NotOpenedError(opened.error);
    {
        const std::lock_guard lock(mutex_);
        // The socket is given up under the lock before the connection closes, so a late cut cannot
        // hit a number that the system has since given to something else.
        ReleaseSocket(socket_);
        socket_ = NO_SOCKET;
    }
    // The connection is closed and removed in the thread that made it, before the end is told.
    opened.db.reset();
    end(problem);
}

void RecordWriterThread::KeepSocket(const QSqlDatabase& db) {
    const int socket = ConnectionSocket(db);
    const std::lock_guard lock(mutex_);
    socket_ = socket;
    // Storing the socket and testing the flag under one lock leaves no gap: a cut asked for
    // earlier is made here, a later one finds the socket.
    if (cutOff_) {
        CutConnection(socket_);
    }
}

StoreError RecordWriterThread::WriteRead(Database& db, ReadInfo info,
                                         std::chrono::milliseconds commitInterval) {
    RecordWriter writer(db, std::move(info), commitInterval);
    while (TakeWaiting(writer, commitInterval)) {
        writer.CommitIfDue();
        Publish(writer);
    }
    // TakeWaiting returns false for both kinds of end, so the flag tells whether the last commit
    // is wanted. Abandoning skips it, but what was committed before stays in the database.
    bool abandoned = false;
    {
        const std::lock_guard lock(mutex_);
        abandoned = abandoned_;
    }
    StoreError problem;
    if (!abandoned && !writer.Finish()) {
        problem = QueryFailedError(writer.Problem());
    }
    // Once more after the last commit, whose counts the loop has not seen.
    Publish(writer);
    return problem;
}

bool RecordWriterThread::Finish(std::chrono::milliseconds wait) {
    return EndWithin(wait, true);
}

void RecordWriterThread::Abandon(std::chrono::milliseconds wait) {
    EndWithin(wait, false);
}

bool RecordWriterThread::EndWithin(std::chrono::milliseconds wait, bool commit) {
    std::unique_lock lock(mutex_);
    (commit ? finishing_ : abandoned_) = true;
    wake_.notify_all();
    // The predicate is checked again at the time-out, so a thread that ends just in time is not
    // cut off.
    if (!ended_.wait_for(lock, wait, [this] { return done_; })) {
        // Given up: the statement that waits on the database fails once its connection is
        // cut, and the thread ends. A connection still being made is cut as soon as it is
        // there; making it is bounded by its connect time-out.
        abandoned_ = true;
        cutOff_ = true;
        // Whole seconds, rounded down: a wait of 2500 ms is reported as 2.
        FailLocked(LimitError(StoreFault::NoAnswer,
                              std::chrono::duration_cast<std::chrono::seconds>(wait).count()));
        CutConnection(socket_);
        wake_.notify_all();
    }
    // The thread needs mutex_ to finish, so joining it with the lock held would never return.
    lock.unlock();
    thread_->wait();
    lock.lock();
    return kept_;
}

StoreError RecordWriterThread::Problem() const {
    const std::lock_guard lock(mutex_);
    return problem_;
}

ReadCounts RecordWriterThread::Counts() const {
    const std::lock_guard lock(mutex_);
    // Received and futureDated are up to date; the other counts are those of the last Publish.
    ReadCounts counts = counts_;
    counts.futureDated = futureDated_;
    return counts;
}

} // namespace skz::store
