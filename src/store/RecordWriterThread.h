#pragma once

// The thread that writes one read into the history: it opens the database itself, takes the
// records handed in, commits them at least once a commit interval, and closes and removes
// its connection before it ends (a Qt SQL connection belongs to the thread that made it).
// Handing in never waits on the database. The thread is a QThread, and it is always joined:
// Finish and Abandon return only once it has ended. A database that has not answered within
// their wait is cut off (ConnectionCut), and the statement that waited fails at once.
//
// Nothing on this thread may match a QRegularExpression, Qt's own matches included (the
// first search for the SQL driver plugins in a process matches their file names). With MinGW
// a thread_local of Qt's matcher is registered for destruction at the thread's end through a
// thread-specific key of the C++ runtime, whose destructor runs after the one of GCC's
// emulated thread-local storage has freed the object's memory: on Windows a std::thread
// crashes as it ends, and a QThread's fault, swallowed by the loader, leaves its program
// hanging as it exits (both seen under Wine).

#include "proto/archive/DatedRecord.h"
#include "store/Database.h"
#include "store/DatabaseLocation.h"
#include "store/RecordWriter.h"
#include "store/StoreError.h"

#include <QThread>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace skz::store {

class RecordWriterThread {
public:
    // Starts the thread.
    RecordWriterThread(const LocationChoice& where, ReadInfo info,
                       std::chrono::milliseconds commitInterval, std::size_t queueBound);
    // A thread neither finished nor abandoned is abandoned at once, cut off and joined.
    ~RecordWriterThread();
    RecordWriterThread(const RecordWriterThread&) = delete;
    RecordWriterThread& operator=(const RecordWriterThread&) = delete;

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
    // Keeps the connection's socket for a cut; cut at once when the wait is already over.
    void KeepSocket(const QSqlDatabase& db);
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
    bool cutOff_ = false;
    bool done_ = false;
    bool kept_ = false;
    int socket_ = -1; // NO_SOCKET
    StoreError problem_;
    ReadCounts counts_;
    std::unique_ptr<QThread> thread_;
};

} // namespace skz::store
