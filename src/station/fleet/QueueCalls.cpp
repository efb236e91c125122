/*
 * Sums up a station's calls from the sweep queue's tables. The constructor prepares two statements
 * and keeps the first failure, which every later Read reports in place of running anything. Read
 * first asks whether a round has held the station, and only then goes through its calls in the
 * span, so that "never queued" (no figures) stays apart from "queued but not called" (figures of
 * zero).
 */
#include "station/fleet/QueueCalls.h"

#include "station/call/SweepCall.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace skz {

namespace {

constexpr qint64 MS_PER_MINUTE = 60'000;
// The outcomes of calls that never reached the station.
constexpr std::string_view NOT_ANSWERED[] = {OUTCOME_NO_CONNECTION, OUTCOME_NO_ANSWER,
                                             OUTCOME_LAPSED, OUTCOME_STOPPED};

// Milliseconds since 1970 of a wall-clock time of this computer.
qint64 UtcMsOf(analysis::Time time) {
    // Analysis times hold wall-clock digits counted as if in UTC, so the digits are taken out and
    // read again as local time. In a zone two hours ahead of UTC, 3600 means 01:00 local, which is
    // 23:00 UTC the day before: -3,600,000 ms.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
    return QDateTime(utc.date(), utc.time(), Qt::LocalTime).toMSecsSinceEpoch();
}

} // namespace

bool KeepsQueueCalls(store::Database& db) {
    // The history's kind is tested first, so the list of tables is fetched only from PostgreSQL.
    return db.IsPostgres() && db.Sql().tables().contains(QStringLiteral("sweep_calls"));
}

QueueCallsReader::QueueCallsReader(store::Database& db) : held_(db.Sql()), calls_(db.Sql()) {
    const std::pair<QSqlQuery*, QString> statements[] = {
        {&held_, QStringLiteral("SELECT 1 FROM sweep_round_stations WHERE phone = ? LIMIT 1")},
        {&calls_, QStringLiteral("SELECT outcome, problem, started_ms, ended_ms FROM sweep_calls"
                                 " WHERE phone = ? AND started_ms >= ? AND started_ms < ?"
                                 " ORDER BY id")},
    };
    for (const auto& [query, sql] : statements) {
        query->setForwardOnly(true);
        // After one failure the other statement is not prepared, so the first reason is the one
        // kept.
        if (!prepared_.Failed() && !query->prepare(sql)) {
            prepared_ = store::StatementError(*query);
        }
    }
}

QueueCalls QueueCallsReader::Read(const QString& phone, analysis::Time from, analysis::Time to) {
    QueueCalls read;
    if (prepared_.Failed()) {
        read.error = prepared_;
        return read;
    }
    if (!store::ExecutePrepared(held_, {phone})) {
        read.error = store::StatementError(held_);
        return read;
    }
    bool held = false;
    // Stepped until next() returns false, though LIMIT 1 allows one row at most, so the query is
    // finished before its error is checked.
    while (held_.next()) {
        held = true;
    }
    if (read.error = store::QueryError(held_); read.error.Failed() || !held) {
        return read;
    }
    if (!store::ExecutePrepared(calls_, {phone, UtcMsOf(from), UtcMsOf(to)})) {
        read.error = store::StatementError(calls_);
        return read;
    }
    QSqlQuery& query = calls_;
    analysis::fleet::CallFigures calls;
    while (query.next()) {
        const std::string outcome = query.value(0).toString().toStdString();
        const std::string problem = query.value(1).toString().toStdString();
        // An end before the start counts as zero length. So does a null end, which reads as 0.
        const qint64 length =
            std::max<qint64>(0, query.value(3).toLongLong() - query.value(2).toLongLong());
        ++calls.calls;
        calls.callMilliseconds += length;
        // Each call is rounded up to whole minutes by itself: 60,000 ms bills 1, 61,000 ms bills 2
        // and 0 bills none.
        calls.billedMinutes += (length + MS_PER_MINUTE - 1) / MS_PER_MINUTE;
        // Answered and failed are separate counts: a rejected call reached the station, so it adds
        // to both.
        if (std::find(std::begin(NOT_ANSWERED), std::end(NOT_ANSWERED), outcome) ==
            std::end(NOT_ANSWERED)) {
            ++calls.answered;
        }
        if (outcome != OUTCOME_OK) {
            ++calls.failed;
            // Rows come in id order, so the failure left standing is the one with the highest id,
            // written as "rejected: " and the problem, or as the bare outcome when there is none.
            calls.lastFailure = outcome;
            if (!problem.empty()) {
                calls.lastFailure += ": ";
                calls.lastFailure += problem;
            }
        }
    }
    // next() also returns false on an error, so figures from a broken read are dropped here and
    // not returned as complete.
    if (read.error = store::QueryError(query); read.error.Failed()) {
        return read;
    }
    read.calls = calls;
    return read;
}

} // namespace skz
