#pragma once

// The thread that writes one read into the history: it opens the database itself (a Qt SQL
// connection belongs to the thread that made it), takes the records handed in, and commits
// them at least once a commit interval. Handing in never waits on the database.

#include "proto/archive/DatedRecord.h"
#include "store/Database.h"
#include "store/DatabaseLocation.h"
#include "store/RecordWriter.h"
#include "store/StoreError.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace skz::store {

class RecordWriterThread {
public:
    explicit RecordWriterThread(std::size_t queueBound) : queueBound_(queueBound) {}
    RecordWriterThread(const RecordWriterThread&) = delete;
    RecordWriterThread& operator=(const RecordWriterThread&) = delete;

    // Starts the thread; it shares this object until it ends.
    static std::shared_ptr<RecordWriterThread> Start(LocationChoice where, ReadInfo info,
                                                     std::chrono::milliseconds commitInterval,
                                                     std::size_t queueBound);

    void Add(const DatedRecord& record);
    void CountRejected(int count);
    void CountFutureDated();
    void SetArchivePeriod(int seconds);
    // Asks for the last commit and waits for it at most `wait`; false when the history was
    // not kept. A database that has not answered by then is cut off and the history is not
    // kept.
    bool Finish(std::chrono::milliseconds wait);
    // Ends the thread without the last commit, waiting for it as Finish does.
    void Abandon(std::chrono::milliseconds wait);

    // Why the history was not kept; no fault while it is.
    StoreError Problem() const;
    ReadCounts Counts() const;

private:
    void Run(const LocationChoice& where, ReadInfo info, std::chrono::milliseconds commitInterval);
    // Stores the read's records until the read ends; why the history was not kept, if it was not.
    StoreError WriteRead(Database& db, ReadInfo info, std::chrono::milliseconds commitInterval);
    // Hands what waits to the writer; false when the read has ended and the rest is taken.
    bool TakeWaiting(RecordWriter& writer, std::chrono::milliseconds commitInterval);
    void Publish(const RecordWriter& writer);
    void FailLocked(const StoreError& problem);
    bool EndWithin(std::chrono::milliseconds wait, bool commit);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    std::vector<DatedRecord> waiting_;
    std::size_t queueBound_;
    int rejectedWaiting_ = 0;
    int futureDated_ = 0;
    std::optional<int> period_;
    bool finishing_ = false;
    bool abandoned_ = false;
    bool done_ = false;
    bool kept_ = false;
    int socket_ = -1; // NO_SOCKET
    StoreError problem_;
    ReadCounts counts_;
    std::thread thread_;
    // Where the writer has no thread of its own: what it writes with when the read ends.
    struct AtEnd {
        LocationChoice where;
        ReadInfo info;
        std::chrono::milliseconds commitInterval;
    };
    std::optional<AtEnd> atEnd_;
};

} // namespace skz::store
