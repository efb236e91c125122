#include "store/RecordWriterThread.h"

#include "store/ConnectionCut.h"
#include "store/Database.h"
#include "store/DatabaseAt.h"
#include "store/DatabasePlatform.h"

#include <utility>

namespace skz::store {

std::shared_ptr<RecordWriterThread>
RecordWriterThread::Start(LocationChoice where, ReadInfo info,
                          std::chrono::milliseconds commitInterval, std::size_t queueBound) {
    auto writer = std::make_shared<RecordWriterThread>(queueBound);
    if (!RecordWriterHasItsOwnThread()) {
        writer->atEnd_ = AtEnd{std::move(where), std::move(info), commitInterval};
        return writer;
    }
    // The thread shares this object: one given up in a statement of a server that stopped
    // answering is detached, and keeps the object until it ends.
    writer->thread_ = std::thread([writer, where = std::move(where), info = std::move(info),
                                   commitInterval] { writer->Run(where, info, commitInterval); });
    return writer;
}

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
    ++rejectedWaiting_;
}

void RecordWriterThread::SetArchivePeriod(int seconds) {
    const std::lock_guard lock(mutex_);
    period_ = seconds;
}

bool RecordWriterThread::TakeWaiting(RecordWriter& writer,
                                     std::chrono::milliseconds commitInterval) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, commitInterval, [this] { return finishing_ || abandoned_; });
    if (abandoned_) {
        return false;
    }
    std::vector<DatedRecord> taken;
    taken.swap(waiting_);
    const int rejected = std::exchange(rejectedWaiting_, 0);
    const std::optional<int> period = period_;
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
        kept_ = !problem_.Failed() && !abandoned_;
        done_ = true;
        ended_.notify_all();
    };
    Database::Opened opened = OpenDatabaseAt(where);
    if (!opened.db) {
        end(NotOpenedError(opened.error));
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        socket_ = ConnectionSocket(opened.db->Sql());
    }
    const StoreError problem = WriteRead(*opened.db, std::move(info), commitInterval);
    {
        // Closed only once nothing can cut its socket any more: the number may be reused.
        const std::lock_guard lock(mutex_);
        socket_ = NO_SOCKET;
    }
    // The connection is gone before the end is told: the program may end right after it.
    opened.db.reset();
    end(problem);
}

StoreError RecordWriterThread::WriteRead(Database& db, ReadInfo info,
                                         std::chrono::milliseconds commitInterval) {
    RecordWriter writer(db, std::move(info), commitInterval);
    while (TakeWaiting(writer, commitInterval)) {
        writer.CommitIfDue();
        Publish(writer);
    }
    bool abandoned = false;
    {
        const std::lock_guard lock(mutex_);
        abandoned = abandoned_;
    }
    StoreError problem;
    if (!abandoned && !writer.Finish()) {
        problem = QueryFailedError(writer.Problem());
    }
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
    if (atEnd_) {
        // No thread: everything handed in is written now, in this one.
        const AtEnd run = std::move(*atEnd_);
        atEnd_.reset();
        lock.unlock();
        Run(run.where, run.info, run.commitInterval);
        lock.lock();
        return kept_;
    }
    wake_.notify_all();
    if (ended_.wait_for(lock, wait, [this] { return done_; })) {
        const bool kept = kept_;
        lock.unlock();
        // It has told its end and only returns now.
        if (thread_.joinable()) {
            thread_.join();
        }
        return kept;
    }
    abandoned_ = true;
    FailLocked(LimitError(StoreFault::NoAnswer,
                          std::chrono::duration_cast<std::chrono::seconds>(wait).count()));
    CutConnection(socket_);
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.detach();
    }
    return false;
}

StoreError RecordWriterThread::Problem() const {
    const std::lock_guard lock(mutex_);
    return problem_;
}

ReadCounts RecordWriterThread::Counts() const {
    const std::lock_guard lock(mutex_);
    ReadCounts counts = counts_;
    counts.futureDated = futureDated_;
    return counts;
}

} // namespace skz::store
