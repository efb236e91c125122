/*
 * Without a PostgreSQL client, a request for a history address fails the test and signalling
 * reports false.
 */
#include "HistoryBackends.h"
#include "PgHistory.h"
#include "store/HistoryPlatform.h"

namespace skz::test {

QString NewPgHistory() {
    ADD_FAILURE() << "this build has no PostgreSQL client";
    return {};
}

bool SignalPostgres(int /*signal*/) {
    return false;
}

void PgEnvironment::TearDown() {}

} // namespace skz::test
