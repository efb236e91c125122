#pragma once

// A station's calls from the sweep queue's rounds kept in a PostgreSQL history.

#include "analysis/fleet/FleetLine.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QSqlQuery>
#include <QString>
#include <optional>

namespace skz {

// The history keeps a sweep queue: it is PostgreSQL and holds the queue's tables.
bool KeepsQueueCalls(store::Database& db);

struct QueueCalls {
    // None when no round of any queue has held the station.
    std::optional<analysis::fleet::CallFigures> calls;
    store::StoreError error;
};

// Reads the calls of one station after another, its statements prepared once.
class QueueCallsReader {
public:
    explicit QueueCallsReader(store::Database& db);

    // The calls started within [from, to) of this computer's wall clock.
    QueueCalls Read(const QString& phone, analysis::Time from, analysis::Time to);

private:
    QSqlQuery held_;
    QSqlQuery calls_;
    store::StoreError prepared_; // why a statement could not be prepared; none when both were
};

} // namespace skz
