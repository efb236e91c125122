#include "store/ReportSpan.h"

#include "store/RecordColumns.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <limits>

namespace skz::store {

namespace {

// Runs the prepared query and appends its records; with `readIds`, the reads of the records
// (the column after theirs) too, each once when the records of a read follow one another. A
// query that breaks off is an error, never a short list.
StoreError AppendRecords(QSqlQuery& query, std::vector<DatedRecord>& records,
                         std::vector<qint64>* readIds = nullptr) {
    if (!query.exec()) {
        return StatementError(query);
    }
    while (query.next()) {
        records.push_back(RecordAt(query, 0));
        if (readIds) {
            const qint64 id = query.value(RECORD_COLUMN_COUNT).toLongLong();
            if (readIds->empty() || readIds->back() != id) {
                readIds->push_back(id);
            }
        }
    }
    return QueryError(query);
}

// The span's records with the one before and the one after; the reads of those in the span,
// ascending, in `readIds`.
StoreError RecordsOfSpan(Database& db, const QString& station, qint64 start, qint64 end,
                         std::vector<DatedRecord>& records, std::vector<qint64>& readIds) {
    const QString select = QStringLiteral("SELECT ") + RECORD_COLUMNS +
                           QStringLiteral(" FROM records WHERE station = ? AND ");
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    query.prepare(select + QStringLiteral("at < ? ORDER BY at DESC LIMIT 1"));
    query.addBindValue(station);
    query.addBindValue(start);
    if (StoreError problem = AppendRecords(query, records); problem.Failed()) {
        return problem;
    }
    query.prepare(QStringLiteral("SELECT ") + RECORD_COLUMNS +
                  QStringLiteral(", read_id FROM records WHERE station = ? AND at >= ? AND at < ?"
                                 " ORDER BY at"));
    query.addBindValue(station);
    query.addBindValue(start);
    query.addBindValue(end);
    if (StoreError problem = AppendRecords(query, records, &readIds); problem.Failed()) {
        return problem;
    }
    std::sort(readIds.begin(), readIds.end());
    readIds.erase(std::unique(readIds.begin(), readIds.end()), readIds.end());
    query.prepare(select + QStringLiteral("at >= ? ORDER BY at LIMIT 1"));
    query.addBindValue(station);
    query.addBindValue(end);
    return AppendRecords(query, records);
}

// The periods the reads `readIds` (ascending) knew, among the station's reads: a record is
// always written with a read of its own station.
StoreError PeriodsOfReads(Database& db, const QString& station, const std::vector<qint64>& readIds,
                          std::vector<qint64>& periods) {
    if (readIds.empty()) {
        return {};
    }
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, archive_period FROM reads"
                                 " WHERE station = ? AND archive_period IS NOT NULL"));
    query.addBindValue(station);
    if (!query.exec()) {
        return StatementError(query);
    }
    while (query.next()) {
        if (std::binary_search(readIds.begin(), readIds.end(), query.value(0).toLongLong())) {
            periods.push_back(query.value(1).toLongLong());
        }
    }
    if (StoreError problem = QueryError(query); problem.Failed()) {
        return problem;
    }
    std::sort(periods.begin(), periods.end());
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    return {};
}

} // namespace

ReportSpan ReadReportSpan(Database& db, const QString& station,
                          std::optional<std::chrono::local_seconds> from,
                          std::optional<std::chrono::local_seconds> to) {
    const qint64 start = from ? StoredTime(*from) : std::numeric_limits<qint64>::min();
    const qint64 end = to ? StoredTime(*to) : std::numeric_limits<qint64>::max();
    ReportSpan span;
    span.reads = ReadsOfStation(db, station);
    if (span.reads.error.Failed()) {
        span.error = span.reads.error;
        return span;
    }
    std::vector<qint64> readIds;
    span.error = RecordsOfSpan(db, station, start, end, span.records, readIds);
    if (!span.error.Failed()) {
        span.error = PeriodsOfReads(db, station, readIds, span.periods);
    }
    return span;
}

} // namespace skz::store
