/*
 * Collects the records of one read in memory, drops those whose time the read has already brought,
 * and writes the rest in transactions. Add and AddAll filter through FirstOfItsTime and fill
 * pending_; CommitIfDue and Finish both go through Commit, which on its first success also creates
 * the station and the read's row. Every failure of a commit passes through Fail, which either
 * leaves the state for another try or sets problem_, and from then on records are counted but no
 * longer kept. pending_, readId_ and the new and known counts must match what the database has
 * committed, so a failed commit leaves them as before or discards the records for good.
 */
#include "store/RecordWriter.h"

#include "store/RecordColumns.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <span>

namespace skz::store {

namespace {

// How long a commit during a read waits for another SQLite writer.
constexpr int WAIT_DURING_READ_MS = 50;

// The station, the record's columns and the read.
constexpr std::size_t INSERT_COLUMNS = RECORD_COLUMN_COUNT + 2;
// Within both databases' limits on a statement's parameters.
constexpr std::size_t RECORDS_A_STATEMENT = 100;

// The placeholders of a statement's rows, by name: Qt binds a value to a name in a fraction
// of the time a position takes, which is most of an import's time in Qt.
const std::vector<QString>& PlaceholderNames() {
    // Built once, at the first call: 100 rows of 10 columns give the names :p0 to :p999.
    static const std::vector<QString> names = [] {
        std::vector<QString> made;
        for (std::size_t i = 0; i < RECORDS_A_STATEMENT * INSERT_COLUMNS; ++i) {
            made.push_back(QStringLiteral(":p%1").arg(i));
        }
        return made;
    }();
    return names;
}

// Two rows give (:p0, ..., :p9), (:p10, ..., :p19). Rows must not exceed RECORDS_A_STATEMENT, or
// the iterators run past the names. The column order here must stay that of the binding in Commit:
// station, the record's columns, read_id.
QString InsertStatement(std::size_t rows) {
    const std::vector<QString>& names = PlaceholderNames();
    QStringList values;
    for (std::size_t i = 0; i < rows; ++i) {
        const auto first = names.begin() + static_cast<std::ptrdiff_t>(i * INSERT_COLUMNS);
        values << QLatin1Char('(') + QStringList(first, first + INSERT_COLUMNS).join(u", ") +
                      QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO records (station, ") + RECORD_COLUMNS +
           QStringLiteral(", read_id) VALUES ") + values.join(QStringLiteral(", ")) +
           QStringLiteral(" ON CONFLICT (station, at) DO NOTHING");
}

// The zero padding, which writes March as 03, makes the text sort in the order of the days.
QString DayText(std::chrono::year_month_day day) {
    return QStringLiteral("%1-%2-%3")
        .arg(static_cast<int>(day.year()), 4, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(day.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(day.day()), 2, 10, QLatin1Char('0'));
}

} // namespace

RecordWriter::RecordWriter(Database& db, ReadInfo info, std::chrono::milliseconds commitInterval)
    : db_(db), info_(std::move(info)), commitInterval_(commitInterval) {
    // Started here so that the first commit, too, waits a whole interval.
    sinceCommit_.start();
}

void RecordWriter::Add(const DatedRecord& record) {
    ++counts_.received;
    // A repeat counts as both received and rejected, also after a failure.
    if (!FirstOfItsTime(StoredTime(record.time))) {
        ++counts_.rejected;
        return;
    }
    if (!Failed()) {
        pending_.push_back(record);
    }
}

void RecordWriter::AddAll(std::vector<DatedRecord> records) {
    // Once the clock has stepped back this list is no longer used, so there is nothing to reserve.
    if (!steppedBack_) {
        timesInOrder_.reserve(timesInOrder_.size() + records.size());
    }
    counts_.received += static_cast<int>(records.size());
    // The first of each time stays, in the file's order, moved forward over the repeats.
    auto kept = records.begin();
    // Times 10, 20, 10, 30 leave 10, 20, 30 at the front and one rejected. kept never gets ahead
    // of the record being read, so no unread record is overwritten.
    for (const DatedRecord& record : records) {
        if (FirstOfItsTime(StoredTime(record.time))) {
            *kept++ = record;
        } else {
            ++counts_.rejected;
        }
    }
    if (Failed()) {
        return;
    }
    records.erase(kept, records.end());
    if (pending_.empty()) {
        pending_ = std::move(records);
    } else {
        pending_.insert(pending_.end(), records.begin(), records.end());
    }
}

// With times 10, 20, 15, 20: the first two are each later than all before and go into the list; 15
// is not, so the set is made from 10 and 20 and takes 15 as new; the second 20 is found in the set
// and refused. A time equal to the latest also causes the switch.
bool RecordWriter::FirstOfItsTime(qint64 time) {
    const bool later = !latest_ || time > *latest_;
    if (later) {
        latest_ = time;
    }
    if (!steppedBack_) {
        if (later) {
            timesInOrder_.push_back(time);
            return true;
        }
        steppedBack_ = true;
        timesOfRead_.reserve(timesInOrder_.size() * 2);
        timesOfRead_.insert(timesInOrder_.begin(), timesInOrder_.end());
        timesInOrder_ = {};
    }
    return timesOfRead_.insert(time).second;
}

// Must come before the first commit, since InsertRead uses both values only when it creates the
// read's row.
void RecordWriter::SetImported(qint64 readAt, const QString& contentSha256) {
    readAt_ = readAt;
    contentSha256_ = contentSha256;
}

void RecordWriter::CountRejected(int count) {
    counts_.rejected += count;
}

void RecordWriter::CommitIfDue() {
    if (!Failed() && sinceCommit_.elapsed() >= commitInterval_.count()) {
        // The short wait keeps a locked database from holding up the read; Finish sets the longer
        // one again.
        db_.SetBusyTimeout(WAIT_DURING_READ_MS);
        Commit(false);
    }
}

// Commits even when no record waits, so that a read without records still gets its row and its
// counts. A database still busy after the longer wait is a failure here, as no later commit
// follows.
bool RecordWriter::Finish() {
    if (Failed()) {
        return false;
    }
    db_.SetBusyTimeout(SQLITE_BUSY_TIMEOUT_MS);
    return Commit(true);
}

// The error by value: the rollback may replace the connection's last one, which the caller
// may have passed.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool RecordWriter::Fail(QSqlError error, bool mayWait) {
    db_.Rollback();
    // problem_ stays empty and pending_ whole, so the next commit tries the same records again.
    if (!mayWait && IsBusy(error)) {
        return false;
    }
    problem_ = ErrorText(error);
    pending_.clear();
    return false;
}

bool RecordWriter::InsertRead(QSqlQuery& query) {
    // The station goes in first because reads.station refers to it.
    query.prepare(
        QStringLiteral("INSERT INTO stations (phone) VALUES (?) ON CONFLICT (phone) DO NOTHING"));
    query.addBindValue(info_.station);
    if (!query.exec()) {
        return false;
    }
    query.prepare(QStringLiteral("INSERT INTO reads (station, read_at, read_day, program, file,"
                                 " content_sha256) VALUES (?, ?, ?, ?, ?, ?) RETURNING id"));
    query.addBindValue(info_.station);
    query.addBindValue(readAt_.value_or(QDateTime::currentSecsSinceEpoch()));
    query.addBindValue(DayText(info_.readDay));
    query.addBindValue(info_.program);
    query.addBindValue(info_.file);
    // Without a hash the column is NULL. The unique index on station and content_sha256 treats
    // NULLs as distinct, so live reads of one station do not collide, as they would with an equal
    // text.
    query.addBindValue(contentSha256_.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                : QVariant(contentSha256_));
    if (!query.exec() || !query.next()) {
        return false;
    }
    readId_ = query.value(0).toLongLong();
    query.finish();
    return true;
}

bool RecordWriter::Commit(bool mayWait) {
    // Restarted before the outcome is known, so a busy database is tried again only after another
    // interval.
    sinceCommit_.restart();
    QSqlQuery query(db_.Sql());
    if (!db_.Begin()) {
        return Fail(db_.LastError(), mayWait);
    }
    // Zero means that no read row has been committed yet.
    const bool firstCommit = readId_ == 0;
    if (firstCommit && !InsertRead(query)) {
        readId_ = 0;
        return Fail(query.lastError(), mayWait);
    }
    // Added up in a copy, so that a rollback halfway leaves counts_ at the committed figures.
    ReadCounts counts = counts_;
    const QVariant station(info_.station);
    const QVariant readId(readId_);
    const std::vector<QString>& names = PlaceholderNames();
    // Many records a statement: the statement's own cost, not the row's, dominates.
    std::size_t prepared = 0;
    for (std::size_t first = 0; first < pending_.size(); first += RECORDS_A_STATEMENT) {
        const std::size_t rows = std::min(RECORDS_A_STATEMENT, pending_.size() - first);
        // 250 waiting records go as 100, 100 and 50, which takes two preparations rather than
        // three.
        if (rows != prepared) {
            query.prepare(InsertStatement(rows));
            prepared = rows;
        }
        for (std::size_t row = 0; row < rows; ++row) {
            // Row 2 gets :p20 to :p29: the first for the station, eight for the record, the last
            // for the read.
            const auto place = std::span(names).subspan(row * INSERT_COLUMNS, INSERT_COLUMNS);
            query.bindValue(place.front(), station);
            BindRecord(query, place.subspan<1, RECORD_COLUMN_COUNT>(), pending_[first + row]);
            query.bindValue(place.back(), readId);
        }
        if (!query.exec()) {
            // The rollback removes the read's row as well, so its id must not be used again; zero
            // makes the next commit insert a new one.
            if (firstCommit) {
                readId_ = 0;
            }
            return Fail(query.lastError(), mayWait);
        }
        // Rows skipped by the conflict clause are not counted as affected: 100 rows with 97 added
        // make 3 known.
        const int added = query.numRowsAffected();
        counts.newRecords += added;
        counts.known += static_cast<int>(rows) - added;
    }
    // Writes running totals, not increments, in the same transaction as the records, so the row's
    // counts agree with what is stored.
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
    // The transaction is committed only when the update succeeded, and the error is taken from
    // whichever of the two failed.
    if (!updated || !db_.Commit()) {
        if (firstCommit) {
            readId_ = 0;
        }
        return Fail(updated ? db_.LastError() : query.lastError(), mayWait);
    }
    // Received and rejected were counted in counts_ when handed in; only these two depend on the
    // commit.
    counts_.newRecords = counts.newRecords;
    counts_.known = counts.known;
    pending_.clear();
    return true;
}

} // namespace skz::store
