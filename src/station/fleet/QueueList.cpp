/*
 * Looks up the queue's own row first and then its stations in position order, both with one query
 * object. The stations are collected aside and handed over only once the rows were read to their
 * end without an error.
 */
#include "station/fleet/QueueList.h"

#include <QSqlQuery>
#include <QVariant>

namespace skz {

QueueList ReadQueueList(store::Database& db, const std::string& queue) {
    QueueList read;
    const QString name = QString::fromStdString(queue);
    QSqlQuery query(db.Sql());
    if (!store::RunStatement(query, QStringLiteral("SELECT name FROM sweep_queues WHERE name = ?"),
                             {name})) {
        read.error = store::StatementError(query);
        return read;
    }
    // No row and no error leaves both members unset, which marks an unknown queue; a known queue
    // without stations gives an empty vector instead.
    if (!query.next()) {
        read.error = store::QueryError(query);
        return read;
    }
    if (!store::RunStatement(query,
                             QStringLiteral("SELECT phone, name, profile FROM sweep_queue_stations"
                                            " WHERE queue = ? ORDER BY position"),
                             {name})) {
        read.error = store::StatementError(query);
        return read;
    }
    std::vector<FleetStation> stations;
    while (query.next()) {
        stations.push_back({query.value(0).toString().toStdString(),
                            query.value(1).toString().toStdString(),
                            query.value(2).toString().toStdString()});
    }
    if (read.error = store::QueryError(query); !read.error.Failed()) {
        read.stations = std::move(stations);
    }
    return read;
}

} // namespace skz
