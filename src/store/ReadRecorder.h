#pragma once

// The history of one archive read as it runs, for the archive window and skzctl archive:
// the database opened at the start, each record's file line stored as it arrives (the year
// assigned against the day of the read), commits at least once a second and at the end. A
// database that cannot be opened or written never stops the read: the recorder then only
// counts, and Problem() says once why the history was not kept.

#include "proto/archive/ArchiveYears.h"
#include "store/HistoryLocation.h"
#include "store/HistoryWriter.h"

#include <memory>
#include <string_view>

namespace skz::store {

class ReadRecorder {
public:
    ReadRecorder(const LocationChoice& where, ReadInfo info);
    ~ReadRecorder();
    ReadRecorder(const ReadRecorder&) = delete;
    ReadRecorder& operator=(const ReadRecorder&) = delete;

    // A record's line as written to "TextRes.txt", without its line end.
    void AddFileLine(std::string_view line);
    void CountRejected(int count);
    void SetArchivePeriod(int seconds);
    void CommitIfDue();
    // Commits the rest; false when the history was not kept.
    bool Finish();

    // Why the history was not kept; empty while it is.
    QString Problem() const;
    ReadCounts Counts() const;

private:
    std::unique_ptr<HistoryDb> db_;
    std::unique_ptr<HistoryWriter> writer_;
    ArrivalYears years_;
    QString openProblem_;
};

} // namespace skz::store
