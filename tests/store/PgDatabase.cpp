/*
 * Starts one private PostgreSQL cluster on first demand and hands out numbered databases in it.
 * All callers share that cluster until PgEnvironment::TearDown destroys it. Signalling never
 * starts one: with no cluster yet, SignalPostgres just returns false.
 */
#include "PgDatabase.h"

#include "DatabaseBackends.h"
#include "PgCluster.h"

#include <atomic>
#include <memory>

namespace skz::test {

namespace {

std::unique_ptr<PgCluster>& Cluster() {
    static std::unique_ptr<PgCluster> cluster;
    return cluster;
}

} // namespace

QString NewPgDatabase() {
    auto& cluster = Cluster();
    if (!cluster) {
        cluster = std::make_unique<PgCluster>();
    }
    static std::atomic<int> counter{0};
    QString address = cluster->NewDatabase(QStringLiteral("history%1").arg(counter.fetch_add(1)));
    if (address.isEmpty()) {
        ADD_FAILURE() << "PostgreSQL: " << cluster->Error().toStdString();
    }
    return address;
}

bool SignalPostgres(int signal) {
    return Cluster() && Cluster()->SignalServer(signal);
}

void PgEnvironment::TearDown() {
    Cluster().reset();
}

} // namespace skz::test
