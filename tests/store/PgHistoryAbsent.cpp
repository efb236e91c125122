#include "HistoryBackends.h"
#include "PgHistory.h"
#include "store/HistoryPlatform.h"

namespace skz::test {

QString NewPgHistory() {
    ADD_FAILURE() << store::PostgresUnavailable().toStdString();
    return {};
}

bool SignalPostgres(int /*signal*/) {
    return false;
}

void PgEnvironment::TearDown() {}

} // namespace skz::test
