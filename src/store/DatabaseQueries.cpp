/*
 * Answers questions about the stations in the history and changes their names. Row lists are
 * cleared when a read breaks off part way, so that a partial list does not pass for a whole one. A
 * station that is not held is told apart from a database failure. ReadsOfStation prepares its
 * statement for one call; ReadsWith takes it prepared, so that a caller can ask for many stations
 * in turn.
 */
#include "store/DatabaseQueries.h"

#include "proto/text/CalendarDay.h"
#include "store/RecordColumns.h"

#include <QSqlError>
#include <QVariant>
#include <limits>

namespace skz::store {

namespace {

// Prepares the statement, binds the values in order and runs it; no fault when it ran.
StoreError Run(QSqlQuery& query, const QString& statement, const QVariantList& values) {
    return RunStatement(query, statement, values) ? StoreError{} : StatementError(query);
}

// MIN and MAX over no rows give NULL, so a station without records gets none and not a time of 0.
// The stored number counts seconds of local time.
std::optional<std::chrono::local_seconds> TimeOrNone(const QVariant& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    return std::chrono::local_seconds{std::chrono::seconds{value.toLongLong()}};
}

} // namespace

StationList ListStations(Database& db) {
    StationList list;
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    // Each figure has its own subselect because joining both tables would multiply their rows: 3
    // records and 2 reads would be counted as 6.
    const bool done =
        query.exec(QStringLiteral("SELECT s.phone, s.name,"
                                  " (SELECT COUNT(*) FROM records r WHERE r.station = s.phone),"
                                  " (SELECT MIN(r.at) FROM records r WHERE r.station = s.phone),"
                                  " (SELECT MAX(r.at) FROM records r WHERE r.station = s.phone),"
                                  " (SELECT MAX(d.read_at) FROM reads d WHERE d.station = s.phone)"
                                  " FROM stations s ORDER BY s.phone"));
    if (!done) {
        list.error = StatementError(query);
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
    if (list.error = QueryError(query); list.error.Failed()) {
        list.stations.clear();
    }
    return list;
}

StoreError NameStation(Database& db, const QString& station, const QString& name) {
    QSqlQuery query(db.Sql());
    query.prepare(QStringLiteral("UPDATE stations SET name = ? WHERE phone = ?"));
    // An empty name is stored as NULL, bound as a null value of string type, so clearing a name
    // takes the same statement.
    query.addBindValue(name.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(name));
    query.addBindValue(station);
    if (!query.exec()) {
        return StatementError(query);
    }
    // Both databases count the rows matched, even when the name stays the same, so 0 means that no
    // station has this phone.
    if (query.numRowsAffected() == 0) {
        return UnknownStationError(station);
    }
    return {};
}

StationRecords ReadStationRecords(Database& db, const QString& station,
                                  std::optional<std::chrono::local_days> from,
                                  std::optional<std::chrono::local_days> to) {
    using namespace std::chrono;
    // An open end becomes the lowest or highest value of the type, so that one statement with both
    // bounds serves every case.
    const qint64 start =
        from ? StoredTime(local_seconds{*from}) : std::numeric_limits<qint64>::min();
    const qint64 end =
        to ? StoredTime(local_seconds{EndAfterLastDay(*to)}) : std::numeric_limits<qint64>::max();
    StationRecords result;
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    result.error =
        Run(query, QStringLiteral("SELECT name FROM stations WHERE phone = ?"), {station});
    if (result.error.Failed()) {
        return result;
    }
    if (query.next()) {
        result.stationKnown = true;
        result.name = query.value(0).toString();
    } else if (result.error = QueryError(query); result.error.Failed()) {
        return result;
    }
    // Not an error here: the caller learns it from stationKnown, which stays false.
    if (!result.stationKnown) {
        return result;
    }
    result.error = Run(query,
                       QStringLiteral("SELECT ") + RECORD_COLUMNS +
                           QStringLiteral(" FROM records WHERE station = ? AND at >= ?"
                                          " AND at < ? ORDER BY at"),
                       {station, start, end});
    if (result.error.Failed()) {
        return result;
    }
    // Drivers that cannot tell the number of rows, SQLite's among them, give -1; the vector then
    // grows as rows arrive.
    if (const int size = query.size(); size > 0) {
        result.records.reserve(static_cast<std::size_t>(size));
    }
    while (query.next()) {
        result.records.push_back(RecordAt(query, 0));
    }
    if (result.error = QueryError(query); result.error.Failed()) {
        result.records.clear();
    }
    return result;
}

// The LEFT JOIN keeps a station without reads: one row with NULL times and a count of 0, as
// COUNT(d.id) skips NULL. No row at all therefore means an unknown station.
const QString STATION_READS_STATEMENT =
    QStringLiteral("SELECT s.name, COUNT(d.id), MIN(d.read_at), MAX(d.read_at)"
                   " FROM stations s LEFT JOIN reads d ON d.station = s.phone"
                   " WHERE s.phone = ? GROUP BY s.phone, s.name");

StationReads ReadsOfStation(Database& db, const QString& station) {
    QSqlQuery query(db.Sql());
    query.setForwardOnly(true);
    if (!query.prepare(STATION_READS_STATEMENT)) {
        StationReads reads;
        reads.error = StatementError(query);
        return reads;
    }
    return ReadsWith(query, station);
}

// Expects STATION_READS_STATEMENT prepared in the query: the columns are taken by position, so a
// change of their order there must be followed here.
StationReads ReadsWith(QSqlQuery& prepared, const QString& station) {
    StationReads reads;
    if (!ExecutePrepared(prepared, {station})) {
        reads.error = StatementError(prepared);
        return reads;
    }
    if (!prepared.next()) {
        reads.error = QueryError(prepared);
        if (!reads.error.Failed()) {
            reads.error = UnknownStationError(station);
        }
        return reads;
    }
    const auto optional = [&prepared](int column) {
        return prepared.value(column).isNull() ? std::nullopt
                                               : std::optional(prepared.value(column).toLongLong());
    };
    reads.name = prepared.value(0).toString();
    reads.reads = prepared.value(1).toLongLong();
    reads.firstRead = optional(2);
    reads.lastRead = optional(3);
    // Read to its end, so that the connection is free for the next statement.
    while (prepared.next()) {
    }
    return reads;
}

} // namespace skz::store
