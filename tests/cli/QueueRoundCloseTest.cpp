// The queue's round in the tests' own PostgreSQL cluster, finished by two collectors at once.

#include "PgCluster.h"
#include "cli/sweep/QueueDb.h"
#include "store/DatabaseLocation.h"

#include <QSqlQuery>
#include <QVariant>
#include <barrier>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace skz::cli {
namespace {

using namespace std::chrono_literals;

store::DatabaseLocation Location(const QString& address) {
    return store::ParseDatabaseLocation(address).location;
}

// Each collector, on its own connection, finishes the station it holds as soon as the other
// holds its own: the two transactions that end the round run side by side. Whichever commits
// last must see the other's station done and close the round.
TEST(QueueRound, ClosesWhenItsLastTwoStationsFinishAtOnce) {
    test::PgCluster cluster;
    const QString address = cluster.NewDatabase(QStringLiteral("rounds"));
    ASSERT_FALSE(address.isEmpty()) << cluster.Error().toStdString();
    std::string why;
    const auto loader = QueueDb::Open(Location(address), why);
    ASSERT_NE(loader, nullptr) << why;
    const std::vector<StationEntry> stations = {{1, "A", "0501", "", "", false, "", ""},
                                                {2, "B", "0502", "", "", false, "", ""}};
    ASSERT_EQ(loader->Load("night", stations).error, "");

    constexpr int kRounds = 40;
    std::barrier bothHold(2);
    std::vector<std::string> faults(2);
    int closed = 0;
    const auto collector = [&](int who) {
        const std::string name = who == 0 ? "east" : "west";
        std::string problem;
        const auto db = QueueDb::Open(Location(address), problem);
        for (int round = 0; db && round < kRounds; ++round) {
            if (who == 0) {
                problem = db->NewRound("night", name).why;
            }
            bothHold.arrive_and_wait(); // the round is open
            std::int64_t id = 0;
            std::optional<QueueClaim> claim;
            if (problem.empty()) {
                id = db->JoinRound("night", name, 24h).round;
                claim = db->Claim(id, name, name + "-claim", "COM1", 60s, problem);
            }
            bothHold.arrive_and_wait(); // each holds its station
            if (claim) {
                QueueCallEnd end;
                end.state = std::string(ROUND_DONE);
                end.attempt = claim->attempt;
                end.claimedMs = claim->claimedMs;
                end.modem = "COM1";
                end.outcome = "ok";
                if (!db->Finish(id, claim->phone, name, name + "-claim", end)) {
                    problem = db->Problem();
                }
            } else if (problem.empty()) {
                problem = "no station to claim in round " + std::to_string(id);
            }
            if (!problem.empty()) {
                break;
            }
            bothHold.arrive_and_wait(); // both have finished
            if (who == 0) {
                QSqlQuery query(db->Db().Sql());
                query.prepare(QStringLiteral("SELECT closed_ms FROM sweep_rounds WHERE id = ?"));
                query.addBindValue(QVariant::fromValue(id));
                closed += query.exec() && query.next() && !query.value(0).isNull() ? 1 : 0;
            }
        }
        faults[who] = db ? problem : "not opened: " + problem;
        if (!faults[who].empty()) {
            bothHold.arrive_and_drop(); // the other goes on alone
        }
    };
    std::thread east(collector, 0);
    std::thread west(collector, 1);
    east.join();
    west.join();
    ASSERT_EQ(faults, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(closed, kRounds) << "every round ends with its last station";
}

} // namespace
} // namespace skz::cli
