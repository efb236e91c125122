#include "store/ConnectionCut.h"

// Built where the PostgreSQL client library is not: only SQLite histories are opened.

namespace skz::store {

int ConnectionSocket(const QSqlDatabase& /*db*/) {
    return NO_SOCKET;
}

void CutConnection(int /*socket*/) {}

void ReleaseSocket(int /*socket*/) {}

} // namespace skz::store
