/*
 * Moves stations through a sweep by SQL on one PostgreSQL connection. Load writes a queue's list,
 * OpenRound copies it into the rows of a round, Claim marks one row as being called, and Finish or
 * PutBack releases it; ended and lapsed calls go to sweep_calls. Steps of several statements run
 * in one transaction, and those that change the list or choose a round first lock the queue's row,
 * so that sweeps on other machines wait their turn. Renew, Finish and PutBack find their station
 * by the claim's text, so a collector that has lost a station no longer changes its row.
 */
#include "cli/sweep/QueueDb.h"

#include "cli/common/DatabaseAccess.h"
#include "station/call/SweepCall.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <set>

namespace skz::cli {

// clock_timestamp() moves on inside a transaction, where now() would stay at its start. A
// statement that runs after a long wait for a row lock thus still gets the present time, and a
// lease is not shortened by the wait.
const QString QUEUE_NOW_MS =
    QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)");

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// An unpinned station must be stored as NULL: Claim and Outlook test "collector IS NULL", and an
// empty string there would match no named collector.
QVariant TextOrNull(const std::string& text) {
    return text.empty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(Text(text));
}

// The statement with QUEUE_NOW_MS for every NOW, its values bound in order.
bool Run(QSqlQuery& query, QString sql, const QVariantList& values) {
    // A plain, case-sensitive replacement: "records_known" is left alone, but a capital NOW inside
    // any name or literal of the SQL would be replaced too. Bound values are not touched.
    sql.replace(QStringLiteral("NOW"), QUEUE_NOW_MS);
    return store::RunStatement(query, sql, values);
}

} // namespace

// Refuses other kinds before connecting, because the statements here depend on PostgreSQL's row
// locks, such as FOR UPDATE SKIP LOCKED. On null, `why` holds the reason.
std::unique_ptr<QueueDb> QueueDb::Open(const store::DatabaseLocation& location, std::string& why) {
    if (location.kind != store::DatabaseLocation::Kind::PostgreSQL) {
        why = "a queue lives in a PostgreSQL history (--db postgresql://user@host/name, or "
              "Database= in Preset.ini); a SQLite history sweeps a stations file (--stations)";
        return nullptr;
    }
    auto opened = store::Database::Open(location);
    if (!opened.db) {
        why = OpenProblem(opened.error);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<QueueDb>(new QueueDb(std::move(opened.db)));
}

// Replaces the list by deleting and inserting in one transaction: other connections see the old
// list or the new one, not a part. The counts mean something only when `error` is empty, since a
// failure midway leaves them partly filled.
QueueLoad QueueDb::Load(const std::string& queue, const std::vector<StationEntry>& stations) {
    QueueLoad load;
    QSqlQuery query(db_->Sql());
    if (!db_->Begin()) {
        load.error = store::ErrorText(db_->LastError()).toStdString();
        return load;
    }
    // The error is read before the rollback, while the query still holds that of the failed
    // statement.
    const auto failed = [&] {
        load.error = store::ErrorText(query.lastError()).toStdString();
        db_->Rollback();
        return load;
    };
    // The insert makes sure that there is a row to lock, but on a conflict it does nothing and
    // locks nothing; the SELECT ... FOR UPDATE takes the lock in both cases. The phones are read
    // after it, so no other load can change them before the delete.
    if (!Run(query,
             QStringLiteral("INSERT INTO sweep_queues (name, created_ms) VALUES (?, NOW)"
                            " ON CONFLICT (name) DO NOTHING"),
             {Text(queue)}) ||
        !Run(query, QStringLiteral("SELECT name FROM sweep_queues WHERE name = ? FOR UPDATE"),
             {Text(queue)}) ||
        !Run(query, QStringLiteral("SELECT phone FROM sweep_queue_stations WHERE queue = ?"),
             {Text(queue)})) {
        return failed();
    }
    std::set<std::string> before;
    while (query.next()) {
        before.insert(query.value(0).toString().toStdString());
    }
    if (!Run(query, QStringLiteral("DELETE FROM sweep_queue_stations WHERE queue = ?"),
             {Text(queue)})) {
        return failed();
    }
    std::set<std::string> listed;
    // Rises only for stations that are inserted, so places have no gaps. With A and D stored
    // before, a file of A, B, A, C gives A, B, C the places 0, 1, 2 and counts 1 kept, 2 added, 1
    // removed (D).
    int position = 0;
    for (const auto& station : stations) {
        if (!listed.insert(station.phone).second) {
            continue; // a phone listed twice is called once, at its first place
        }
        if (!Run(query,
                 QStringLiteral("INSERT INTO sweep_queue_stations (queue, phone, name, speed,"
                                " collector, profile, position) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {Text(queue), Text(station.phone), Text(station.name), Text(station.speed),
                  TextOrNull(station.collector), TextOrNull(station.profile), position++})) {
            return failed();
        }
        ++(before.contains(station.phone) ? load.kept : load.added);
    }
    for (const auto& phone : before) {
        load.removed += listed.contains(phone) ? 0 : 1;
    }
    if (!db_->Commit()) {
        load.error = store::ErrorText(db_->LastError()).toStdString();
    }
    return load;
}

// Ends in one of three ways: the open round with work left is joined, the sweep is told that the
// next round is not due, or a new round is opened. The queue's row stays locked from the first
// statement to the commit, so two sweeps starting together cannot both open a round.
RoundChoice QueueDb::JoinRound(const std::string& queue, const std::string& collector,
                               std::chrono::milliseconds newRoundAfter) {
    RoundChoice choice;
    QSqlQuery query(db_->Sql());
    if (!db_->Begin()) {
        choice.why = store::ErrorText(db_->LastError()).toStdString();
        return choice;
    }
    const auto failed = [&] {
        choice.why = store::ErrorText(query.lastError()).toStdString();
        db_->Rollback();
        return choice;
    };
    // The queue's row, locked: one sweep at a time decides about its rounds.
    if (!Run(query, QStringLiteral("SELECT name FROM sweep_queues WHERE name = ? FOR UPDATE"),
             {Text(queue)})) {
        return failed();
    }
    // No row came back, so nothing is locked and there is no list to open a round from.
    if (!query.next()) {
        db_->Rollback();
        choice.why = "there is no queue \"" + queue +
                     "\"; load its stations first with skzctl "
                     "queue " +
                     queue + " --stations FILE";
        return choice;
    }
    // Takes the newest round by id, open or closed. Its age counts from its opening, not from its
    // end, and its unfinished stations include those pinned to other collectors.
    if (!Run(query,
             QStringLiteral("SELECT r.id, r.closed_ms IS NULL, NOW - r.opened_ms,"
                            " (SELECT COUNT(*) FROM sweep_round_stations s WHERE s.round_id = r.id"
                            " AND s.state IN ('waiting', 'calling'))"
                            " FROM sweep_rounds r WHERE r.queue = ? ORDER BY r.id DESC LIMIT 1"),
             {Text(queue)})) {
        return failed();
    }
    if (query.next()) {
        const std::int64_t last = query.value(0).toLongLong();
        const bool open = query.value(1).toBool();
        const std::int64_t age = query.value(2).toLongLong();
        const std::int64_t unfinished = query.value(3).toLongLong();
        // Joining changes no row; the commit just frees the queue's row. If it fails, the round
        // number is taken back, so that `round` and `why` are not both set.
        if (open && unfinished > 0) {
            choice.round = last;
            if (!db_->Commit()) {
                choice.round = 0;
                choice.why = store::ErrorText(db_->LastError()).toStdString();
            }
            return choice;
        }
        // An open round with nothing unfinished can come from an empty list: Finish closes a round
        // when a call ends, and such a round has no calls.
        if (open &&
            !Run(query, QStringLiteral("UPDATE sweep_rounds SET closed_ms = NOW WHERE id = ?"),
                 {QVariant::fromValue(last)})) {
            return failed();
        }
        // With a limit of 20 h (72,000,000 ms), a round opened 5 h ago (18,000,000 ms) holds the
        // next one back, while an age of exactly 20 h does not. Ending with a commit instead of a
        // rollback keeps the closing made just above.
        if (age < newRoundAfter.count()) {
            db_->Commit();
            choice.ended = true;
            choice.why = "round " + std::to_string(last) + " of queue \"" + queue +
                         "\" has ended and the next opens " +
                         std::to_string(newRoundAfter.count() / 3'600'000) +
                         " h after it (--new-round-after); skzctl queue " + queue +
                         " --new-round opens one now";
            return choice;
        }
    }
    // The transaction is still open here and OpenRound ends it.
    return OpenRound(queue, collector);
}

// Unfinished stations of the old round keep their state. Claim and Finish go by the station's row
// and not by closed_ms, so a sweep that already works on the old round can carry on with it.
RoundChoice QueueDb::NewRound(const std::string& queue, const std::string& collector) {
    RoundChoice choice;
    QSqlQuery query(db_->Sql());
    if (!db_->Begin()) {
        choice.why = store::ErrorText(db_->LastError()).toStdString();
        return choice;
    }
    if (!Run(query, QStringLiteral("SELECT name FROM sweep_queues WHERE name = ? FOR UPDATE"),
             {Text(queue)}) ||
        !query.next()) {
        // Two cases share this branch: a statement that failed leaves a valid error, a queue that
        // does not exist leaves none. The error must be read before the rollback.
        choice.why = query.lastError().isValid() ? store::ErrorText(query.lastError()).toStdString()
                                                 : "there is no queue \"" + queue + "\"";
        db_->Rollback();
        return choice;
    }
    // Matching no open round is not an error; the new one is opened all the same.
    if (!Run(query,
             QStringLiteral("UPDATE sweep_rounds SET closed_ms = NOW"
                            " WHERE queue = ? AND closed_ms IS NULL"),
             {Text(queue)})) {
        choice.why = store::ErrorText(query.lastError()).toStdString();
        db_->Rollback();
        return choice;
    }
    return OpenRound(queue, collector);
}

// Inside the transaction that holds the queue's row.
RoundChoice QueueDb::OpenRound(const std::string& queue, const std::string& collector) {
    // Both callers hand over their transaction: each path below commits it or rolls it back, so a
    // caller has nothing left to end.
    RoundChoice choice;
    QSqlQuery query(db_->Sql());
    const auto failed = [&] {
        choice.why = store::ErrorText(query.lastError()).toStdString();
        db_->Rollback();
        return choice;
    };
    if (!Run(query,
             QStringLiteral("INSERT INTO sweep_rounds (queue, opened_ms, opened_by)"
                            " VALUES (?, NOW, ?) RETURNING id"),
             {Text(queue), Text(collector)}) ||
        !query.next()) {
        return failed();
    }
    const std::int64_t round = query.value(0).toLongLong();
    // The stations are copied, not referred to, so a later Load changes the next round and not
    // this one.
    if (!Run(query,
             QStringLiteral("INSERT INTO sweep_round_stations (round_id, phone, name, speed,"
                            " collector, position, state)"
                            " SELECT ?, phone, name, speed, collector, position, 'waiting'"
                            " FROM sweep_queue_stations WHERE queue = ?"),
             {QVariant::fromValue(round), Text(queue)})) {
        return failed();
    }
    if (!db_->Commit()) {
        choice.why = store::ErrorText(db_->LastError()).toStdString();
        return choice;
    }
    // Set after the commit, so that no caller gets the number of a round that was rolled back.
    choice.round = round;
    choice.opened = true;
    return choice;
}

// Lists the whole round, whatever a station's state or pinned collector. An empty result may be an
// empty round or a failure, and `why` is written just on a failure, so pass it in empty.
std::vector<RoundStation> QueueDb::Stations(std::int64_t round, std::string& why) {
    std::vector<RoundStation> stations;
    QSqlQuery query(db_->Sql());
    if (!Run(query,
             QStringLiteral("SELECT phone, name, speed FROM sweep_round_stations"
                            " WHERE round_id = ? ORDER BY position"),
             {QVariant::fromValue(round)})) {
        why = store::ErrorText(query.lastError()).toStdString();
        return stations;
    }
    while (query.next()) {
        stations.push_back({query.value(0).toString().toStdString(),
                            query.value(1).toString().toStdString(),
                            query.value(2).toString().toStdString()});
    }
    return stations;
}

// None means either that nothing is due or that the database failed. `why` is left untouched in
// the first case, so the caller must pass it in empty to tell them apart.
std::optional<QueueClaim> QueueDb::Claim(std::int64_t round, const std::string& collector,
                                         const std::string& claim, const std::string& modem,
                                         std::chrono::milliseconds lease, std::string& why) {
    QSqlQuery query(db_->Sql());
    if (!db_->Begin()) {
        why = store::ErrorText(db_->LastError()).toStdString();
        return std::nullopt;
    }
    const QVariant roundId = QVariant::fromValue(round);
    // The inner SELECT keeps the row's former state and holder, which the UPDATE overwrites;
    // RETURNING then gives the new values from s and the old ones from next. With a lease of
    // 60,000 ms, a claim at 1,000,000 runs to 1,060,000. The collector is bound twice, first for
    // the pin and then as the holder.
    const bool claimed =
        Run(query,
            QStringLiteral(
                "WITH next AS (SELECT phone, state AS was, claimed_by AS holder, modem AS held_on,"
                " claimed_ms AS held_since FROM sweep_round_stations"
                " WHERE round_id = ? AND (collector IS NULL OR collector = ?)"
                " AND ((state = 'waiting' AND due_ms <= NOW)"
                " OR (state = 'calling' AND lease_until_ms < NOW))"
                " ORDER BY position LIMIT 1 FOR UPDATE SKIP LOCKED)"
                " UPDATE sweep_round_stations s SET state = 'calling', attempts = s.attempts + 1,"
                " claimed_by = ?, modem = ?, claim = ?, claimed_ms = NOW, lease_until_ms = NOW + ?"
                " FROM next WHERE s.round_id = ? AND s.phone = next.phone"
                " RETURNING s.phone, s.attempts, s.claimed_ms, next.was, COALESCE(next.holder, ''),"
                " COALESCE(next.held_on, ''), COALESCE(next.held_since, 0)"),
            {roundId, Text(collector), Text(collector), Text(modem), Text(claim),
             QVariant::fromValue(static_cast<qint64>(lease.count())), roundId});
    if (!claimed) {
        why = store::ErrorText(query.lastError()).toStdString();
        db_->Rollback();
        return std::nullopt;
    }
    // Nothing due, or the due rows are locked by others at this moment; a later try may find one.
    if (!query.next()) {
        db_->Commit();
        return std::nullopt;
    }
    QueueClaim taken{query.value(0).toString().toStdString(), query.value(1).toInt(),
                     query.value(2).toLongLong()};
    // A row that was already "calling" can have been chosen only because its lease had run out.
    if (query.value(3).toString() == QLatin1String(ROUND_CALLING.data())) {
        // The collector that held it is gone: its call is kept as lapsed.
        const QString holder = query.value(4).toString();
        const QString heldOn = query.value(5).toString();
        const qint64 heldSince = query.value(6).toLongLong();
        // The attempt was raised by this claim, so the lapsed call's number is one less: a station
        // taken over as attempt 2 records attempt 1 as lapsed. Its end is the time of the
        // takeover, not the time the lease ran out. If this insert fails, the takeover is rolled
        // back with it.
        if (!Run(query,
                 QStringLiteral("INSERT INTO sweep_calls (round_id, phone, attempt, collector,"
                                " modem, started_ms, ended_ms, outcome, problem)"
                                " VALUES (?, ?, ?, ?, ?, ?, NOW, ?, ?)"),
                 {roundId, Text(taken.phone), taken.attempt - 1, holder, heldOn, heldSince,
                  QString::fromLatin1(OUTCOME_LAPSED.data()),
                  QStringLiteral("the lease of collector %1 lapsed during the call; %2 took "
                                 "the station")
                      .arg(holder, Text(collector))})) {
            why = store::ErrorText(query.lastError()).toStdString();
            db_->Rollback();
            return std::nullopt;
        }
    }
    if (!db_->Commit()) {
        why = store::ErrorText(db_->LastError()).toStdString();
        return std::nullopt;
    }
    return taken;
}

// True means that the statement ran, not that a station is still held: matching no row counts as
// success. A lease that has run out is revived if no one has taken the station yet, as the claim
// still matches.
bool QueueDb::Renew(std::int64_t round, const std::string& claim, std::chrono::milliseconds lease) {
    QSqlQuery query(db_->Sql());
    if (!Run(query,
             QStringLiteral("UPDATE sweep_round_stations SET lease_until_ms = NOW + ?"
                            " WHERE round_id = ? AND claim = ? AND state = 'calling'"),
             {QVariant::fromValue(static_cast<qint64>(lease.count())), QVariant::fromValue(round),
              Text(claim)})) {
        // Not cleared by later successes, so Problem() speaks of the latest call just after that
        // call has failed.
        problem_ = store::ErrorText(query.lastError()).toStdString();
        return false;
    }
    return true;
}

// The station's new state, the call's record and, if it was the last, the round's closing are
// stored together or not at all. When the claim no longer matches, the station's row is left to
// its new holder and the step still goes on to record the call.
bool QueueDb::Finish(std::int64_t round, const std::string& phone, const std::string& collector,
                     const std::string& claim, const QueueCallEnd& end) {
    QSqlQuery query(db_->Sql());
    if (!db_->Begin()) {
        problem_ = store::ErrorText(db_->LastError()).toStdString();
        return false;
    }
    // A retry sets the station back to waiting, which also keeps the round open: with retryAfterMs
    // at 600,000 it falls due ten minutes from now. For the other end states the due time plays no
    // part, since Claim reads it for waiting stations alone.
    const QVariant roundId = QVariant::fromValue(round);
    // The round's row first: two collectors ending the round's last two calls at once would
    // each see the other's station still being called, and neither would close the round.
    // Held, the second waits for the first and then sees its station done.
    const bool done =
        Run(query, QStringLiteral("SELECT id FROM sweep_rounds WHERE id = ? FOR NO KEY UPDATE"),
            {roundId}) &&
        Run(query,
            QStringLiteral("UPDATE sweep_round_stations SET state = ?, due_ms = NOW + ?,"
                           " outcome = ?, problem = ?, claim = NULL, lease_until_ms = NULL"
                           " WHERE round_id = ? AND phone = ? AND claim = ?"),
            {Text(end.state), QVariant::fromValue(static_cast<qint64>(end.retryAfterMs)),
             Text(end.outcome), Text(end.problem), roundId, Text(phone), Text(claim)}) &&
        Run(query,
            QStringLiteral("INSERT INTO sweep_calls (round_id, phone, attempt, collector, modem,"
                           " started_ms, ended_ms, outcome, problem, records_new, records_known,"
                           " records_rejected, read_end) VALUES (?, ?, ?, ?, ?, ?, NOW, ?, ?, ?,"
                           " ?, ?, ?)"),
            {roundId, Text(phone), end.attempt, Text(collector), Text(end.modem),
             QVariant::fromValue(static_cast<qint64>(end.claimedMs)), Text(end.outcome),
             Text(end.problem), end.recordsNew, end.recordsKnown, end.rejected,
             Text(end.readEnd)}) &&
        Run(query,
            QStringLiteral("UPDATE sweep_rounds SET closed_ms = NOW WHERE id = ? AND closed_ms IS"
                           " NULL AND NOT EXISTS (SELECT 1 FROM sweep_round_stations"
                           " WHERE round_id = ? AND state IN ('waiting', 'calling'))"),
            {roundId, roundId});
    // The chain stops at the first statement that fails, so the query's error is that statement's.
    if (!done) {
        problem_ = store::ErrorText(query.lastError()).toStdString();
        db_->Rollback();
        return false;
    }
    if (!db_->Commit()) {
        problem_ = store::ErrorText(db_->LastError()).toStdString();
        return false;
    }
    return true;
}

// Undoes Claim: an attempt raised from 1 to 2 goes back to 1, and the station is due at once. No
// row goes to sweep_calls. One statement is enough, without a transaction, as a station put back
// to waiting cannot complete the round. The old holder's name stays in the row, but Claim uses it
// just for stations being called.
bool QueueDb::PutBack(std::int64_t round, const std::string& phone, const std::string& claim) {
    QSqlQuery query(db_->Sql());
    if (!Run(query,
             QStringLiteral("UPDATE sweep_round_stations SET state = 'waiting', due_ms = NOW,"
                            " attempts = attempts - 1, claim = NULL, lease_until_ms = NULL"
                            " WHERE round_id = ? AND phone = ? AND claim = ?"),
             {QVariant::fromValue(round), Text(phone), Text(claim)})) {
        problem_ = store::ErrorText(query.lastError()).toStdString();
        return false;
    }
    return true;
}

// A snapshot taken without locks: another collector may claim a station right after it, so it
// helps to decide how long to wait, not whether a claim will succeed. The caller's own calls are
// left out by comparing claims.
std::optional<RoundOutlook> QueueDb::Outlook(std::int64_t round, const std::string& collector,
                                             const std::string& claim) {
    QSqlQuery query(db_->Sql());
    const QVariant who = Text(collector);
    const bool read =
        Run(query,
            QStringLiteral("SELECT COUNT(*) FILTER (WHERE state = 'waiting'),"
                           " COUNT(*) FILTER (WHERE state = 'calling' AND claim <> ?),"
                           " MIN(due_ms) FILTER (WHERE state = 'waiting'),"
                           " MIN(lease_until_ms) FILTER (WHERE state = 'calling' AND claim <> ?),"
                           " NOW FROM sweep_round_stations"
                           " WHERE round_id = ? AND (collector IS NULL OR collector = ?)"),
            {Text(claim), Text(claim), QVariant::fromValue(round), who});
    // Counts without a GROUP BY give one row even for a round with no stations, so a missing row
    // is treated as a failure.
    if (!read || !query.next()) {
        problem_ = store::ErrorText(query.lastError()).toStdString();
        return std::nullopt;
    }
    RoundOutlook outlook;
    outlook.waiting = query.value(0).toInt();
    outlook.othersCalling = query.value(1).toInt();
    // MIN over no rows is NULL, and the optional then stays empty instead of showing a due time of
    // 0.
    if (!query.value(2).isNull()) {
        outlook.nextDueMs = query.value(2).toLongLong();
    }
    if (!query.value(3).isNull()) {
        outlook.nextLapseMs = query.value(3).toLongLong();
    }
    // Read by the same statement as the due times, so waits can be reckoned without the machine's
    // own clock: due at 10,000 with now at 4,000 leaves 6,000 ms.
    outlook.nowMs = query.value(4).toLongLong();
    return outlook;
}

} // namespace skz::cli
