#include "store/ReportSpan.h"

#include "store/RecordColumns.h"

#include <QSqlError>
#include <QVariant>
#include <algorithm>
#include <limits>

namespace skz::store {

namespace {

// Runs the prepared query and appends its records; with `readIds`, the reads of the records
// (the column after theirs) too, each once when the records of a read follow one another. A
// query that breaks off is an error, never a short list.
StoreError AppendRecords(QSqlQuery& query, const QVariantList& values,
                         std::vector<DatedRecord>& records,
                         std::vector<qint64>* readIds = nullptr) {
    if (!ExecutePrepared(query, values)) {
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

} // namespace

ReportSpanReader::ReportSpanReader(Database& db)
    : reads_(db.Sql()), before_(db.Sql()), within_(db.Sql()), after_(db.Sql()), periods_(db.Sql()) {
    const QString select = QStringLiteral("SELECT ") + RECORD_COLUMNS +
                           QStringLiteral(" FROM records WHERE station = ? AND ");
    const std::pair<QSqlQuery*, QString> statements[] = {
        {&reads_, STATION_READS_STATEMENT},
        {&before_, select + QStringLiteral("at < ? ORDER BY at DESC LIMIT 1")},
        {&within_, QStringLiteral("SELECT ") + RECORD_COLUMNS +
                       QStringLiteral(", read_id FROM records WHERE station = ? AND at >= ?"
                                      " AND at < ? ORDER BY at")},
        {&after_, select + QStringLiteral("at >= ? ORDER BY at LIMIT 1")},
        {&periods_, QStringLiteral("SELECT id, archive_period FROM reads"
                                   " WHERE station = ? AND archive_period IS NOT NULL")},
    };
    for (const auto& [query, sql] : statements) {
        query->setForwardOnly(true);
        if (!prepared_.Failed() && !query->prepare(sql)) {
            prepared_ = StatementError(*query);
        }
    }
}

// The span's records with the one before and the one after; the reads of those in the span,
// ascending, in `readIds`.
StoreError ReportSpanReader::RecordsOf(const QString& station, qint64 start, qint64 end,
                                       std::vector<DatedRecord>& records,
                                       std::vector<qint64>& readIds) {
    if (StoreError problem = AppendRecords(before_, {station, start}, records); problem.Failed()) {
        return problem;
    }
    if (StoreError problem = AppendRecords(within_, {station, start, end}, records, &readIds);
        problem.Failed()) {
        return problem;
    }
    std::sort(readIds.begin(), readIds.end());
    readIds.erase(std::unique(readIds.begin(), readIds.end()), readIds.end());
    return AppendRecords(after_, {station, end}, records);
}

// The periods the reads `readIds` (ascending) knew, among the station's reads: a record is
// always written with a read of its own station.
StoreError ReportSpanReader::PeriodsOf(const QString& station, const std::vector<qint64>& readIds,
                                       std::vector<qint64>& periods) {
    if (readIds.empty()) {
        return {};
    }
    if (!ExecutePrepared(periods_, {station})) {
        return StatementError(periods_);
    }
    while (periods_.next()) {
        if (std::binary_search(readIds.begin(), readIds.end(), periods_.value(0).toLongLong())) {
            periods.push_back(periods_.value(1).toLongLong());
        }
    }
    if (StoreError problem = QueryError(periods_); problem.Failed()) {
        return problem;
    }
    std::sort(periods.begin(), periods.end());
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    return {};
}

ReportSpan ReportSpanReader::Read(const QString& station,
                                  std::optional<std::chrono::local_seconds> from,
                                  std::optional<std::chrono::local_seconds> to) {
    ReportSpan span;
    if (prepared_.Failed()) {
        span.error = prepared_;
        return span;
    }
    const qint64 start = from ? StoredTime(*from) : std::numeric_limits<qint64>::min();
    const qint64 end = to ? StoredTime(*to) : std::numeric_limits<qint64>::max();
    span.reads = ReadsWith(reads_, station);
    if (span.reads.error.Failed()) {
        span.error = span.reads.error;
        return span;
    }
    std::vector<qint64> readIds;
    span.error = RecordsOf(station, start, end, span.records, readIds);
    if (!span.error.Failed()) {
        span.error = PeriodsOf(station, readIds, span.periods);
    }
    return span;
}

} // namespace skz::store
