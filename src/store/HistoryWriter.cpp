/*
 * Collects the records of one archive read in memory and writes them in transactions, at intervals
 * while the read runs and once more at its end. Add and CountRejected touch memory alone;
 * CommitIfDue and Finish go through Commit, which stores the waiting records and brings the read's
 * row up to date. A busy database during the read leaves the records waiting for the next try,
 * while another error, or a busy one in Finish, sets problem_ and ends the storing.
 */
#include "store/HistoryWriter.h"

#include "store/RecordColumns.h"

#include <QDateTime>
#include <QVariant>

namespace skz::store {

namespace {

constexpr qint64 COMMIT_INTERVAL_MS = 1000;
// How long a commit during a read waits for another SQLite writer.
constexpr int WAIT_DURING_READ_MS = 50;

QString DayText(std::chrono::year_month_day day) {
    return QStringLiteral("%1-%2-%3")
        .arg(static_cast<int>(day.year()), 4, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(day.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(day.day()), 2, 10, QLatin1Char('0'));
}

} // namespace

HistoryWriter::HistoryWriter(HistoryDb& db, ReadInfo info) : db_(db), info_(std::move(info)) {
    sinceCommit_.start();
}

void HistoryWriter::Add(const DatedRecord& record) {
    ++counts_.received;
    // After a failure the record still counts as received but is not kept, so memory does not grow
    // for a history that stores nothing more.
    if (!Failed()) {
        pending_.push_back(record);
    }
}

void HistoryWriter::CountRejected(int count) {
    counts_.rejected += count;
}

void HistoryWriter::CommitIfDue() {
    if (!Failed() && sinceCommit_.elapsed() >= COMMIT_INTERVAL_MS) {
        // The read waits while this commit runs, so the wait for a lock is kept short here; Finish
        // sets the longer one.
        db_.SetBusyTimeout(WAIT_DURING_READ_MS);
        Commit(false);
    }
}

bool HistoryWriter::Finish() {
    if (Failed()) {
        return false;
    }
    db_.SetBusyTimeout(SQLITE_BUSY_TIMEOUT_MS);
    return Commit(true);
}

bool HistoryWriter::Fail(const QSqlError& error, bool mayWait) {
    db_.Rollback();
    // Leaves problem_, pending_ and counts_ as they were, so a later commit tries the same records
    // again.
    if (!mayWait && IsBusy(error)) {
        return false;
    }
    problem_ = ErrorText(error);
    pending_.clear();
    return false;
}

bool HistoryWriter::InsertRead(QSqlQuery& query) {
    // The station's row goes in before the rows that name it; a station already held is left as it
    // is, with its name.
    query.prepare(
        QStringLiteral("INSERT INTO stations (phone) VALUES (?) ON CONFLICT (phone) DO NOTHING"));
    query.addBindValue(info_.station);
    if (!query.exec()) {
        return false;
    }
    query.prepare(QStringLiteral("INSERT INTO reads (station, read_at, read_day, program, file)"
                                 " VALUES (?, ?, ?, ?, ?) RETURNING id"));
    query.addBindValue(info_.station);
    query.addBindValue(QDateTime::currentSecsSinceEpoch());
    query.addBindValue(DayText(info_.readDay));
    query.addBindValue(info_.program);
    query.addBindValue(info_.file);
    if (!query.exec() || !query.next()) {
        return false;
    }
    readId_ = query.value(0).toLongLong();
    // Ends the RETURNING statement before the query is used again and the transaction commits.
    query.finish();
    return true;
}

bool HistoryWriter::Commit(bool mayWait) {
    // Restarted before the outcome is known, so a busy attempt also waits a full interval before
    // the next.
    sinceCommit_.restart();
    QSqlQuery query(db_.Sql());
    if (!db_.Begin()) {
        return Fail(db_.LastError(), mayWait);
    }
    // A readId_ of 0 means that no row of this read is committed. Each failure path of the first
    // commit sets it back to 0, because the rollback removes the row and the next try must insert
    // it anew.
    const bool firstCommit = readId_ == 0;
    if (firstCommit && !InsertRead(query)) {
        readId_ = 0;
        return Fail(query.lastError(), mayWait);
    }
    // Counted on a copy, so a rolled-back attempt does not count its records twice when they are
    // tried again.
    ReadCounts counts = counts_;
    query.prepare(QStringLiteral("INSERT INTO records (station, ") + RECORD_COLUMNS +
                  QStringLiteral(", read_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                 " ON CONFLICT (station, at) DO NOTHING"));
    for (const DatedRecord& record : pending_) {
        // Position 0 is the station, 1 to 8 are the record's columns and 9 is the read, in the
        // order of the statement.
        query.bindValue(0, info_.station);
        BindRecord(query, 1, record);
        query.bindValue(9, readId_);
        if (!query.exec()) {
            if (firstCommit) {
                readId_ = 0;
            }
            return Fail(query.lastError(), mayWait);
        }
        // A time the station already holds changes no row: of 10 records with 3 held, 7 count as
        // new and 3 as known.
        ++(query.numRowsAffected() > 0 ? counts.newRecords : counts.known);
    }
    // Writes totals of the whole read so far, not additions, and runs even when no records wait,
    // so an empty read gets its figures too.
    query.prepare(QStringLiteral("UPDATE reads SET received = ?, new_records = ?,"
                                 " known_records = ?, rejected = ?, archive_period = ?"
                                 " WHERE id = ?"));
    query.addBindValue(counts.received);
    query.addBindValue(counts.newRecords);
    query.addBindValue(counts.known);
    query.addBindValue(counts.rejected);
    query.addBindValue(period_ ? QVariant(*period_) : QVariant(QMetaType(QMetaType::Int)));
    query.addBindValue(readId_);
    const bool updated = query.exec();
    if (!updated || !db_.Commit()) {
        if (firstCommit) {
            readId_ = 0;
        }
        return Fail(updated ? db_.LastError() : query.lastError(), mayWait);
    }
    counts_.newRecords = counts.newRecords;
    counts_.known = counts.known;
    pending_.clear();
    return true;
}

} // namespace skz::store
