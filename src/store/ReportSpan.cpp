#include "store/ReportSpan.h"

#include "store/RecordColumns.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <limits>

namespace skz::store {

namespace {

// Runs the prepared query and appends its records. A query that breaks off is an error,
// never a short list.
StoreError AppendRecords(QSqlQuery& query, std::vector<DatedRecord>& records) {
    if (!query.exec()) {
        return StatementError(query);
    }
    while (query.next()) {
        records.push_back(RecordAt(query, 0));
    }
    return QueryError(query);
}

StoreError RecordsOfSpan(Database& db, const QString& station, qint64 start, qint64 end,
                         std::vector<DatedRecord>& records) {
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
    query.prepare(select + QStringLiteral("at >= ? AND at < ? ORDER BY at"));
    query.addBindValue(station);
    query.addBindValue(start);
    query.addBindValue(end);
    if (StoreError problem = AppendRecords(query, records); problem.Failed()) {
        return problem;
    }
    query.prepare(select + QStringLiteral("at >= ? ORDER BY at LIMIT 1"));
    query.addBindValue(station);
    query.addBindValue(end);
    return AppendRecords(query, records);
}

StoreError PeriodsOfSpan(Database& db, const QString& station, qint64 start, qint64 end,
                         std::vector<qint64>& periods) {
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT DISTINCT d.archive_period FROM reads d WHERE d.archive_period IS NOT NULL"
        " AND d.id IN (SELECT r.read_id FROM records r"
        "  WHERE r.station = ? AND r.at >= ? AND r.at < ?)"
        " ORDER BY d.archive_period"));
    query.addBindValue(station);
    query.addBindValue(start);
    query.addBindValue(end);
    if (!query.exec()) {
        return StatementError(query);
    }
    while (query.next()) {
        periods.push_back(query.value(0).toLongLong());
    }
    return QueryError(query);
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
    span.error = RecordsOfSpan(db, station, start, end, span.records);
    if (!span.error.Failed()) {
        span.error = PeriodsOfSpan(db, station, start, end, span.periods);
    }
    return span;
}

} // namespace skz::store
