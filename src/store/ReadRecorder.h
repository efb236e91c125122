#pragma once

// The history of one archive read as it runs, for the archive window, skzctl archive and the
// sweep. The read never waits on the database: each record's file line is dated (the year
// assigned against the day of the read) and handed to a writer thread of its own, which opens
// the database, stores the records as they come and commits at least once a second. A
// database that cannot be opened, fails or stops answering never stops the read: the records
// wait in memory meanwhile, Finish waits a bounded time for the last commit, and Problem()
// says once why the history was not kept.

#include "proto/archive/ArchiveYears.h"
#include "store/DatabaseLocation.h"
#include "store/ReadTakenIn.h"
#include "store/RecordWriter.h"
#include "store/StoreError.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace skz::store {

struct RecorderLimits {
    // How long Finish waits for the writer to commit the rest.
    std::chrono::milliseconds finishWait{10'000};
    // Records waiting for the database at most; far more than a station's archive holds.
    std::size_t queuedRecords = 1'000'000;
    std::chrono::milliseconds commitInterval = COMMIT_INTERVAL;
};

class RecordWriterThread;

class ReadRecorder {
public:
    ReadRecorder(const LocationChoice& where, ReadInfo info, RecorderLimits limits = {});
    ~ReadRecorder();
    ReadRecorder(const ReadRecorder&) = delete;
    ReadRecorder& operator=(const ReadRecorder&) = delete;

    // A record's line as written to "TextRes.txt", without its line end. A record that the
    // live dating puts after the day after the read is not stored: it counts as rejected.
    void AddFileLine(std::string_view line);
    void CountRejected(int count);
    // The archiving period read from the station or written to it during this call.
    void SetArchivePeriod(int seconds);
    // Commits what waits, and returns; false when the history was not kept.
    bool Finish();
    // The end of a read that received `received` records and refused `rejected`: counts
    // those, commits what waits, and tells what the history took in of the read.
    ReadTakenIn FinishRead(std::int32_t received, std::int32_t rejected);

    // Why the history was not kept; no fault while it is.
    StoreError Problem() const;
    ReadCounts Counts() const;

private:
    std::unique_ptr<RecordWriterThread> writer_;
    ArrivalYears years_;
    std::chrono::year_month_day readDay_;
    RecorderLimits limits_;
    bool finished_ = false;
};

} // namespace skz::store
