/*
 * Reads station summaries and records from the history and sets station names, with one SQL
 * statement per call on the caller's connection. Times of records are stored as seconds of local
 * time and become local_seconds again on the way out, while the time of a read stays a plain
 * number. Errors come back as the database's text.
 */
#include "store/HistoryQueries.h"

#include "store/RecordColumns.h"

#include <QSqlError>
#include <QVariant>
#include <limits>

namespace skz::store {

namespace {

std::optional<std::chrono::local_seconds> TimeOrNone(const QVariant& value) {
    // MIN and MAX over no rows give NULL, so a station without records gets no time instead of
    // 1970.
    if (value.isNull()) {
        return std::nullopt;
    }
    return std::chrono::local_seconds{std::chrono::seconds{value.toLongLong()}};
}

} // namespace

StationList ListStations(HistoryDb& db) {
    StationList list;
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    const bool done =
        query.exec(QStringLiteral("SELECT s.phone, s.name,"
                                  " (SELECT COUNT(*) FROM records r WHERE r.station = s.phone),"
                                  " (SELECT MIN(r.at) FROM records r WHERE r.station = s.phone),"
                                  " (SELECT MAX(r.at) FROM records r WHERE r.station = s.phone),"
                                  " (SELECT MAX(d.read_at) FROM reads d WHERE d.station = s.phone)"
                                  " FROM stations s ORDER BY s.phone"));
    if (!done) {
        list.error = query.lastError().text();
        return list;
    }
    while (query.next()) {
        StationSummary station;
        station.phone = query.value(0).toString();
        station.name = query.value(1).toString();
        station.records = query.value(2).toLongLong();
        station.firstRecord = TimeOrNone(query.value(3));
        station.lastRecord = TimeOrNone(query.value(4));
        if (!query.value(5).isNull()) {
            station.lastRead = query.value(5).toLongLong();
        }
        list.stations.push_back(station);
    }
    return list;
}

QString NameStation(HistoryDb& db, const QString& station, const QString& name) {
    QSqlQuery query(db.Sql());
    query.prepare(QStringLiteral("UPDATE stations SET name = ? WHERE phone = ?"));
    // No name is stored as NULL, which ListStations reads back as an empty text.
    query.addBindValue(name.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(name));
    query.addBindValue(station);
    if (!query.exec()) {
        return query.lastError().text();
    }
    // An UPDATE that matches no row succeeds in SQL, so the row count is what tells an unknown
    // station.
    if (query.numRowsAffected() == 0) {
        return QStringLiteral("the history holds no station %1").arg(station);
    }
    return {};
}

StationRecords ReadStationRecords(HistoryDb& db, const QString& station,
                                  std::optional<std::chrono::local_days> from,
                                  std::optional<std::chrono::local_days> to) {
    using namespace std::chrono;
    const qint64 start =
        from ? StoredTime(local_seconds{*from}) : std::numeric_limits<qint64>::min();
    const qint64 end =
        to ? StoredTime(local_seconds{*to + days{1}}) : std::numeric_limits<qint64>::max();
    StationRecords result;
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + RECORD_COLUMNS +
                  QStringLiteral(" FROM records WHERE station = ? AND at >= ? AND at < ?"
                                 " ORDER BY at"));
    query.addBindValue(station);
    query.addBindValue(start);
    query.addBindValue(end);
    if (!query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    // A driver that cannot tell the size returns -1, which as a size_t would ask for a huge
    // reservation.
    if (const int size = query.size(); size > 0) {
        result.records.reserve(static_cast<std::size_t>(size));
    }
    while (query.next()) {
        result.records.push_back(RecordAt(query, 0));
    }
    return result;
}

} // namespace skz::store
