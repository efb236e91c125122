#pragma once

// What skzctl queue shows of a shared queue (QueueDb.h): the open or last round with its
// stations done, failed, waiting and being called, in all and per collector; and the
// rounds, with each station the last round did not read and why, call by call.

#include "cli/sweep/QueueDb.h"

#include <string>

namespace skz::cli {

struct QueueText {
    std::string text;
    std::string error; // the database failed, or there is no such queue
};

QueueText QueueStatus(QueueDb& db, const std::string& queue);
QueueText QueueRounds(QueueDb& db, const std::string& queue);

} // namespace skz::cli
