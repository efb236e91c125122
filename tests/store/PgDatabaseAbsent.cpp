/*
 * Fails any test that asks for a PostgreSQL database, while signalling reports false and teardown
 * does nothing.
 */
#include "DatabaseBackends.h"
#include "PgDatabase.h"
#include "store/DatabasePlatform.h"

namespace skz::test {

QString NewPgDatabase() {
    ADD_FAILURE() << "this build has no PostgreSQL client";
    return {};
}

bool SignalPostgres(int /*signal*/) {
    return false;
}

void PgEnvironment::TearDown() {}

} // namespace skz::test
