/*
 * Builds the plain-text reports on a shared queue by reading its tables with SELECTs. Both report
 * functions first look the queue up by name, then go from its rounds to the stations of one round,
 * and append lines to the text as the rows arrive. A statement that fails ends the report with the
 * error set. Text gathered before the failure stays in the result, so the error, not an empty
 * text, tells whether a report is complete.
 */
#include "cli/sweep/QueueReport.h"

#include "proto/text/EscapedText.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <map>

namespace skz::cli {

namespace {

// The rounds listed by --rounds, newest first.
constexpr int ROUNDS_LISTED = 10;

// Turns stored milliseconds since 1970 into UTC text to the whole second: 1500 gives
// 1970-01-01T00:00:01Z. NULL gives "-", while 0 is a real time and gives 1970-01-01T00:00:00Z.
std::string Utc(const QVariant& milliseconds) {
    if (milliseconds.isNull()) {
        return "-";
    }
    return QDateTime::fromMSecsSinceEpoch(milliseconds.toLongLong(), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
        .toStdString();
}

std::string Str(const QVariant& value) {
    return value.toString().toStdString();
}

// Values are bound to the question marks in order, so a queue or phone text never becomes part of
// the SQL. On failure only the error is written; the text gathered so far is left as it is.
bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values, QueueText& out) {
    if (!store::RunStatement(query, sql, values)) {
        out.error = store::ErrorText(query.lastError()).toStdString();
        return false;
    }
    return true;
}

// The queue's listed stations; false (with the error) when there is no such queue.
bool Listed(QueueDb& db, const std::string& queue, QueueText& out, std::int64_t& stations) {
    QSqlQuery query(db.Db().Sql());
    // The count is a subquery so that a queue without stations still yields one row, holding 0. No
    // row at all therefore means that the queue itself does not exist.
    if (!Exec(query,
              QStringLiteral("SELECT (SELECT COUNT(*) FROM sweep_queue_stations s"
                             " WHERE s.queue = q.name) FROM sweep_queues q WHERE q.name = ?"),
              {QString::fromStdString(queue)}, out)) {
        return false;
    }
    if (!query.next()) {
        out.error = "there is no queue " + Quoted(queue);
        return false;
    }
    stations = query.value(0).toLongLong();
    return true;
}

// Stations of a round by state; Count puts each station in exactly one field, so the four add up
// to the stations counted.
struct Tally {
    std::int64_t done = 0;
    std::int64_t failed = 0;
    std::int64_t waiting = 0;
    std::int64_t calling = 0;
};

std::string Counts(const Tally& tally) {
    return "done " + std::to_string(tally.done) + ", failed " + std::to_string(tally.failed) +
           ", waiting " + std::to_string(tally.waiting) + ", in progress " +
           std::to_string(tally.calling);
}

// Adds to the field instead of setting it, since several groups of rows can share a state. A state
// that is none of the three named ones counts as waiting.
void Count(Tally& tally, const std::string& state, std::int64_t count) {
    if (state == ROUND_DONE) {
        tally.done += count;
    } else if (state == ROUND_FAILED) {
        tally.failed += count;
    } else if (state == ROUND_CALLING) {
        tally.calling += count;
    } else {
        tally.waiting += count;
    }
}

} // namespace

QueueText QueueStatus(QueueDb& db, const std::string& queue) {
    QueueText out;
    std::int64_t listed = 0;
    if (!Listed(db, queue, out, listed)) {
        return out;
    }
    out.text = "Queue " + Quoted(queue) + ": " + std::to_string(listed) + " stations listed\n";
    QSqlQuery round(db.Db().Sql());
    if (!Exec(round,
              QStringLiteral("SELECT id, opened_ms, opened_by, closed_ms FROM sweep_rounds"
                             " WHERE queue = ? ORDER BY id DESC LIMIT 1"),
              {QString::fromStdString(queue)}, out)) {
        return out;
    }
    // A queue that has had no round is not an error: the station count and this hint are the whole
    // report.
    if (!round.next()) {
        out.text += "No round yet: the first sweep --queue " + queue + " opens one.\n";
        return out;
    }
    const qint64 id = round.value(0).toLongLong();
    out.text +=
        "Round " + std::to_string(id) + ", opened " + Utc(round.value(1)) + " by " +
        Quoted(Str(round.value(2))) +
        (round.value(3).isNull() ? std::string(", open") : ", closed " + Utc(round.value(3))) +
        "\n";
    QSqlQuery states(db.Db().Sql());
    // One row for each pair of state and claimant, with its number of stations. COALESCE turns a
    // missing claimant into an empty name, which the loop below tests for.
    if (!Exec(states,
              QStringLiteral("SELECT state, COALESCE(claimed_by, ''), COUNT(*)"
                             " FROM sweep_round_stations WHERE round_id = ?"
                             " GROUP BY state, claimed_by ORDER BY 2"),
              {id}, out)) {
        return out;
    }
    Tally all;
    std::map<std::string, Tally> perCollector;
    while (states.next()) {
        const std::string state = Str(states.value(0));
        const std::string collector = Str(states.value(1));
        const std::int64_t count = states.value(2).toLongLong();
        Count(all, state, count);
        // Unclaimed stations enter only the total, so the collector lines may add up to less. With
        // 5 done by A, 1 failed by B and 3 waiting unclaimed, the total reads done 5, failed 1,
        // waiting 3, and no collector line shows the 3.
        if (!collector.empty()) {
            Count(perCollector[collector], state, count);
        }
    }
    out.text += "  " + Counts(all) + "\n";
    // The map walks the collectors in the order of their names, each once, however many states its
    // rows had.
    for (const auto& [collector, tally] : perCollector) {
        out.text += "  " + Quoted(collector) + ": " + Counts(tally) + "\n";
    }
    return out;
}

QueueText QueueRounds(QueueDb& db, const std::string& queue) {
    QueueText out;
    std::int64_t listed = 0;
    if (!Listed(db, queue, out, listed)) {
        return out;
    }
    QSqlQuery rounds(db.Db().Sql());
    // The second subquery spells out the state 'done', as does the query for unread stations
    // further down; both must change together with the stored name.
    if (!Exec(
            rounds,
            QStringLiteral("SELECT r.id, r.opened_ms, r.opened_by, r.closed_ms,"
                           " (SELECT COUNT(*) FROM sweep_round_stations s WHERE s.round_id = r.id),"
                           " (SELECT COUNT(*) FROM sweep_round_stations s WHERE s.round_id = r.id"
                           " AND s.state = 'done')"
                           " FROM sweep_rounds r WHERE r.queue = ? ORDER BY r.id DESC LIMIT ?"),
            {QString::fromStdString(queue), ROUNDS_LISTED}, out)) {
        return out;
    }
    out.text = "Rounds of queue " + Quoted(queue) + ", newest first:\n";
    std::optional<qint64> last;
    while (rounds.next()) {
        // Keeps the id of the first row, which is the newest round because of the descending
        // order: with rounds 9, 8 and 7 it stays 9.
        last = last.value_or(rounds.value(0).toLongLong());
        const auto stations = rounds.value(4).toLongLong();
        const auto read = rounds.value(5).toLongLong();
        out.text +=
            "  round " + Str(rounds.value(0)) + ": opened " + Utc(rounds.value(1)) + " by " +
            Quoted(Str(rounds.value(2))) + ", " +
            (rounds.value(3).isNull() ? std::string("open") : "closed " + Utc(rounds.value(3))) +
            "; " + std::to_string(stations) + " stations, " + std::to_string(read) + " read, " +
            std::to_string(stations - read) + " not read\n";
    }
    if (!last) {
        out.text += "  none yet\n";
        return out;
    }
    // Only the newest round is detailed, in the order of its stations' positions.
    QSqlQuery unread(db.Db().Sql());
    if (!Exec(unread,
              QStringLiteral("SELECT phone, name, state, attempts, COALESCE(outcome, ''),"
                             " COALESCE(problem, ''), COALESCE(claimed_by, ''),"
                             " COALESCE(modem, '') FROM sweep_round_stations"
                             " WHERE round_id = ? AND state <> 'done' ORDER BY position"),
              {*last}, out)) {
        return out;
    }
    out.text += "Not read in round " + std::to_string(*last) + ":\n";
    bool any = false;
    while (unread.next()) {
        any = true;
        const std::string phone = Str(unread.value(0));
        const std::string state = Str(unread.value(2));
        const int attempts = unread.value(3).toInt();
        std::string why;
        // Failed and calling are tested before the attempts, because a station being called may
        // have earlier calls too. What remains is waiting, and the attempts tell a first call from
        // a repeated one. Three attempts ending in "no-answer" without a problem text read "failed
        // after 3 calls: no-answer" when the station has failed.
        if (state == ROUND_FAILED) {
            why = "failed after " + std::to_string(attempts) + " calls: " + Str(unread.value(4)) +
                  (unread.value(5).toString().isEmpty() ? "" : ": " + Str(unread.value(5)));
        } else if (state == ROUND_CALLING) {
            why = "being called by " + Quoted(Str(unread.value(6))) + " on " + Str(unread.value(7));
        } else if (attempts == 0) {
            why = "not called yet";
        } else {
            why = "waiting to be called again after " + std::to_string(attempts) +
                  " calls; the last: " + Str(unread.value(4)) +
                  (unread.value(5).toString().isEmpty() ? "" : ": " + Str(unread.value(5)));
        }
        out.text += "  " + Quoted(Str(unread.value(1))) + " (" + Quoted(phone) + "): " + why + "\n";
        // A query object of its own, since the outer one is still stepping through the stations.
        // The calls are found by round and phone, so calls to the same phone in earlier rounds
        // stay out.
        QSqlQuery calls(db.Db().Sql());
        if (!Exec(calls,
                  QStringLiteral("SELECT attempt, collector, modem, started_ms, outcome, problem,"
                                 " read_end FROM sweep_calls WHERE round_id = ? AND phone = ?"
                                 " ORDER BY id"),
                  {*last, QString::fromStdString(phone)}, out)) {
            return out;
        }
        while (calls.next()) {
            out.text += "    call " + Str(calls.value(0)) + " " + Utc(calls.value(3)) + " by " +
                        Quoted(Str(calls.value(1))) + " on " + Str(calls.value(2)) + ": " +
                        Str(calls.value(4)) +
                        (calls.value(5).toString().isEmpty() ? "" : ": " + Str(calls.value(5))) +
                        "\n";
        }
    }
    // Reached with no row when every station of the round is done, and also when the round holds
    // no stations.
    if (!any) {
        out.text += "  none: every station was read\n";
    }
    return out;
}

} // namespace skz::cli
