#pragma once

// One read stored in the history: the station (added when new), a row of the read with its
// counts, and each record as it arrives. A record of a station and a time is stored once:
// one already there counts as known and keeps its first values. A record whose time the same
// read has already brought is rejected: the history cannot tell which of the two is true. Records
// wait in memory until the next commit: CommitIfDue commits once a second has passed, Finish
// commits the rest. The first failure stops the writer for the rest of the read (the read itself
// goes on, its file complete): Problem() says why, once.

#include "proto/archive/DatedRecord.h"
#include "store/Database.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QString>
#include <chrono>
#include <optional>
#include <unordered_set>
#include <vector>

namespace skz::store {

struct ReadInfo {
    QString station;                     // the dialled phone number
    QString program;                     // "skz-remote", "skzctl archive", "skzctl import"
    QString file;                        // the archive file written or imported
    std::chrono::year_month_day readDay; // the day the years are assigned against
};

struct ReadCounts {
    int received = 0; // records handed in, stored or not yet
    int newRecords = 0;
    int known = 0;
    // Lines or frames that were not records, records of a time read twice, and futureDated.
    int rejected = 0;
    // Records the live dating put after the day after the read: not stored.
    int futureDated = 0;
};

// How often a read's records are committed while it runs.
inline constexpr std::chrono::milliseconds COMMIT_INTERVAL{1000};

class RecordWriter {
public:
    RecordWriter(Database& db, ReadInfo info,
                 std::chrono::milliseconds commitInterval = COMMIT_INTERVAL);
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void Add(const DatedRecord& record);
    // The records of a whole file at once, as Add takes them one by one.
    void AddAll(std::vector<DatedRecord> records);
    void CountRejected(int count = 1);
    void SetArchivePeriod(int seconds) { period_ = seconds; }
    // The read of an imported file: made at `readAt` (seconds since 1970, UTC) rather than
    // now, its content known by its SHA-256 (hex).
    void SetImported(qint64 readAt, const QString& contentSha256);
    // Commits when a second or more has passed since the last commit.
    void CommitIfDue();
    // Commits what waits; false when the history was not kept.
    bool Finish();

    bool Failed() const { return !problem_.isEmpty(); }
    const QString& Problem() const { return problem_; }
    // New and known count the records committed.
    const ReadCounts& Counts() const { return counts_; }

private:
    // A busy database with `mayWait` false leaves the records for the next commit.
    bool Commit(bool mayWait);
    bool InsertRead(QSqlQuery& query);
    bool Fail(QSqlError error, bool mayWait);
    // False when the read has brought the time before.
    bool FirstOfItsTime(qint64 time);

    Database& db_;
    ReadInfo info_;
    std::optional<int> period_;
    std::optional<qint64> readAt_;
    QString contentSha256_;
    qint64 readId_ = 0;
    std::vector<DatedRecord> pending_;
    // The times of the read, as stored. Records come in time order but where the station's
    // clock was set back, so a time later than all before it needs no look-up; the set of
    // every time is made at the first step back and kept from then on.
    std::vector<qint64> timesInOrder_;
    std::optional<qint64> latest_;
    std::unordered_set<qint64> timesOfRead_;
    bool steppedBack_ = false;
    ReadCounts counts_;
    std::chrono::milliseconds commitInterval_;
    QElapsedTimer sinceCommit_;
    QString problem_;
};

} // namespace skz::store
