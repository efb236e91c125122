// Sweeps of several machines on one queue in the tests' own PostgreSQL cluster, each sweep
// with its modems on pseudo-terminals served by skz-station-sim.

#include "LineBytes.h"
#include "PgCluster.h"
#include "SimArchiveLines.h"
#include "SkzctlProcess.h"
#include "StationSim.h"
#include "StoreErrorPrint.h"
#include "store/Database.h"
#include "store/DatabaseLocation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skz {
namespace {

using test::Occurrences;
using test::StationSim;

// Four minutes, in milliseconds. The same limit goes into the settings of each skzctl run and
// bounds the wait for the mid-read kill, so a hung sweep ends as a failed test.
constexpr int kFinishMs = 240000;

using Result = test::SkzctlOutcome;

// Returns a reference to a function-local static, so the first SetUp can fill the pointer and main
// can empty it again. It stays null until a fixture needs the cluster, and all tests of the
// process then share that one.
std::unique_ptr<test::PgCluster>& Cluster() {
    static std::unique_ptr<test::PgCluster> cluster;
    return cluster;
}

// gtest builds a new fixture for each test, so each has its own folder and its own database on the
// shared cluster. Calls and rounds stored by one test therefore can't change the counts another
// expects.
struct Fleet : ::testing::Test {
    QTemporaryDir work;
    QString db;

    void SetUp() override {
        if (!Cluster()) {
            Cluster() = std::make_unique<test::PgCluster>();
        }
        // Static because a member would start again at 0 with the next fixture. The names run
        // fleet0, fleet1 and so on, with no name asked for twice on the shared cluster.
        static int databases = 0;
        db = Cluster()->NewDatabase(QStringLiteral("fleet%1").arg(databases++));
        // An empty name is how NewDatabase reports failure. A fatal failure in SetUp makes gtest
        // skip the test body, so no sweep runs without a database.
        ASSERT_FALSE(db.isEmpty()) << Cluster()->Error().toStdString();
    }

    test::SkzctlSetting Setting() const { return {work.path(), "C", kFinishMs}; }
    // Start and Finish are the two halves of a run, split so that two sweeps can overlap or one
    // can be killed midway. Both must get the same process object. Skz does a whole run in one
    // call.
    void Start(QProcess& process, const QStringList& args) const {
        test::StartSkzctl(process, Setting(), args);
    }
    Result Finish(QProcess& process) const { return test::FinishSkzctl(process, Setting()); }
    Result Skz(const QStringList& args) const { return test::RunSkzctl(Setting(), args); }

    // A sweep of the queue "night" as the collector `name`, on the modems given.
    QStringList SweepArgs(const QString& name, const std::vector<const StationSim*>& modems,
                          const QStringList& options = {}) const {
        // Each modem's --port goes before the word "sweep", and the sweep's own options follow it.
        // The lock and the output file are named after the collector, which lets two sweeps in one
        // folder act as two machines. Sweeps running at once therefore need different names.
        QStringList args;
        for (const auto* sim : modems) {
            args << "--port" << QString::fromStdString(sim->Link());
        }
        return args << "sweep"
                    << "--queue"
                    << "night"
                    << "--collector" << name << "--archive"
                    << "--lock" << work.filePath(name + ".lock") << "--out"
                    << work.filePath(name + ".csv") << "--db" << db << options;
    }

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test runs on.
    void LoadQueue(int stations) const {
        QFile file(work.filePath("stations.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("name,phone\n");
        for (int i = 1; i <= stations; ++i) {
            // The number is padded to two digits: station 3 gets 0503 and station 12 gets 0512. Up
            // to 99 stations the phones have equal length, so ORDER BY phone gives the order of
            // the file.
            file.write(
                QStringLiteral("Station %1,05%2\n").arg(i).arg(i, 2, 10, QChar('0')).toUtf8());
        }
        // Closing flushes the buffered lines, which must be on disk before another process reads
        // them.
        file.close();
        const Result load = Skz({"queue", "night", "--stations", "stations.csv", "--db", db});
        ASSERT_EQ(load.status, 0) << load.err;
        // For 12 stations this looks for "12 stations (12 new". The bracket is left open because
        // kept and removed counts may follow.
        EXPECT_NE(load.out.find(std::to_string(stations) + " stations (" +
                                std::to_string(stations) + " new"),
                  std::string::npos)
            << load.out;
    }

    // The rows of a query on the history, each as its columns' texts joined by '|'.
    std::vector<std::string> Rows(const QString& sql) const {
        // Opens a connection of its own on each call, so it sees what the sweeps have committed so
        // far. If the database can't be opened or the query fails, the test is marked failed and
        // the result is empty. ADD_FAILURE is used since ASSERT can't return from a function with
        // a result.
        std::vector<std::string> rows;
        const auto opened = store::Database::Open(store::ParseDatabaseLocation(db).location);
        if (!opened.db) {
            ADD_FAILURE() << opened.error;
            return rows;
        }
        QSqlQuery query(opened.db->Sql());
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        while (query.next()) {
            std::string row;
            // The column count comes from the query itself, so any SELECT works. A NULL column
            // becomes an empty text between its bars.
            for (int i = 0; i < query.record().count(); ++i) {
                row += (i ? "|" : "") + query.value(i).toString().toStdString();
            }
            rows.push_back(row);
        }
        return rows;
    }
};

// Each sweep has two modems, so four calls can compete for stations at once. The result is checked
// from three sides: the history's tables, the commands received by the simulators, and the printed
// reports.
TEST_F(Fleet, TwoSweepsOnOneQueueCallEveryStationOnceAndStoreEveryArchiveOnce) {
    constexpr int kStations = 12;
    constexpr int kRecords = 5;
    std::vector<std::unique_ptr<StationSim>> sims;
    for (int seed = 1; seed <= 4; ++seed) {
        sims.push_back(std::make_unique<StationSim>(
            QStringList{"--records", QString::number(kRecords), "--seed", QString::number(seed),
                        "--dial-delay-ms", "20"}));
    }
    LoadQueue(kStations);
    QProcess first;
    QProcess second;
    // Both sweeps start before either is waited for. Run one after the other, the first would
    // empty the queue and the second would find the round ended, as the late sweep does below.
    Start(first, SweepArgs("east", {sims[0].get(), sims[1].get()}));
    Start(second, SweepArgs("west", {sims[2].get(), sims[3].get()}));
    const Result east = Finish(first);
    const Result west = Finish(second);
    EXPECT_EQ(east.status, 0) << east.err;
    EXPECT_EQ(west.status, 0) << west.err;

    // Every station called once, by one collector, with a short end after all it sent.
    const auto calls = Rows("SELECT phone, COUNT(*), MIN(outcome), MIN(read_end),"
                            " SUM(records_new) FROM sweep_calls GROUP BY phone ORDER BY phone");
    ASSERT_EQ(calls.size(), static_cast<std::size_t>(kStations));
    // A good row reads "0501|1|ok|silence|5". With a count of 1, each MIN is simply that single
    // call's own value.
    for (const auto& call : calls) {
        EXPECT_TRUE(call.ends_with("|1|ok|silence|" + std::to_string(kRecords))) << call;
    }
    // Counted at the modems' far end, so a second dial shows up even if no call was stored for it.
    std::size_t dials = 0;
    for (const auto& sim : sims) {
        dials += Occurrences(sim->Received(), "ATD");
    }
    EXPECT_EQ(dials, static_cast<std::size_t>(kStations)) << "no station dialled twice";
    // 12 stations of 5 records give "60|12". A record stored twice would raise the first figure.
    EXPECT_EQ(Rows("SELECT COUNT(*), COUNT(DISTINCT station) FROM records"),
              std::vector<std::string>{std::to_string(kStations * kRecords) + "|" +
                                       std::to_string(kStations)});
    // This needs the later starter to find stations still waiting, so kStations must stay well
    // above the number of modems in one sweep.
    EXPECT_EQ(Rows("SELECT COUNT(DISTINCT collector) FROM sweep_calls"),
              std::vector<std::string>{"2"})
        << "both machines took stations";
    // A single row also proves that no station is left in another state. The 12 is written out
    // here and in the report texts below, so it must change together with kStations.
    EXPECT_EQ(Rows("SELECT state, COUNT(*) FROM sweep_round_stations GROUP BY state"),
              std::vector<std::string>{"done|12"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM sweep_rounds WHERE closed_ms IS NOT NULL"),
              std::vector<std::string>{"1"});

    const Result status = Skz({"queue", "night", "--db", db});
    EXPECT_EQ(status.status, 0) << status.err;
    EXPECT_NE(status.out.find("done 12, failed 0, waiting 0, in progress 0"), std::string::npos)
        << status.out;
    // Only the start of the line is checked, because the split between the collectors differs from
    // run to run.
    EXPECT_NE(status.out.find("\"east\": done "), std::string::npos) << status.out;
    const Result rounds = Skz({"queue", "night", "--rounds", "--db", db});
    EXPECT_NE(rounds.out.find("12 stations, 12 read, 0 not read"), std::string::npos) << rounds.out;
    EXPECT_NE(rounds.out.find("none: every station was read"), std::string::npos) << rounds.out;

    // A sweep that starts after the round has ended finds nothing to call.
    const Result late = Skz(SweepArgs("late", {sims[0].get()}));
    // Having nothing to call is a success with an explanation on stderr, not an error.
    EXPECT_EQ(late.status, 0) << late.err;
    EXPECT_NE(late.err.find("has ended and the next opens 12 h after it"), std::string::npos)
        << late.err;
}

// Follows one station through two collectors: the first is killed during its call, and the second
// must wait out the lease, call again and leave no duplicate records.
TEST_F(Fleet, TheStationOfAKilledSweepIsReadByTheOtherOnceItsLeaseLapses) {
    constexpr int kRecords = 30; // about 4.5 s at 9600 baud: the kill comes mid-read
    StationSim dying({"--records", QString::number(kRecords), "--dial-delay-ms", "20"});
    StationSim surviving({"--records", QString::number(kRecords), "--dial-delay-ms", "20"});
    LoadQueue(2);
    QProcess first;
    Start(first, SweepArgs("dying", {&dying}, {"--lease", "3"}));
    // Killed once the first records of its call are in the history: in the middle of the read.
    QDeadlineTimer deadline(kFinishMs);
    // Polls until a record appears. The loop also ends at the deadline, when the sweep exits, or
    // when Rows fails and returns an empty list, which differs from "0".
    while (Rows("SELECT COUNT(*) FROM records") == std::vector<std::string>{"0"} &&
           !deadline.hasExpired() && first.state() != QProcess::NotRunning) {
        // Doubles as the pause between polls, and lets QProcess notice an exit, since no event
        // loop is running.
        first.waitForFinished(100);
    }
    // Must come before the kill. For a process that has ended processId() is 0, and kill(0,
    // SIGKILL) would hit the test's own process group.
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    // SIGKILL can't be handled, so the sweep has no chance to hand its station back. Waiting here
    // makes sure it is gone before the other starts.
    first.waitForFinished(kFinishMs);

    const Result other = Skz(SweepArgs("surviving", {&surviving}, {"--lease", "3"}));
    EXPECT_EQ(other.status, 0) << other.err;
    // Sorting by id within a phone puts the lapsed call before its repeat. The lapsed call counts
    // as attempt 1, so the survivor's call to 0501 is attempt 2.
    const auto calls = Rows("SELECT phone, attempt, collector, outcome FROM sweep_calls"
                            " ORDER BY phone, id");
    EXPECT_EQ(calls, (std::vector<std::string>{"0501|1|dying|lapsed", "0501|2|surviving|ok",
                                               "0502|1|surviving|ok"}));
    // Both simulators get the same options, so the repeated call reads the same archive. If 10
    // records were stored before the kill, 0501 must still end with 30, not 40.
    EXPECT_EQ(Rows("SELECT station, COUNT(*) FROM records GROUP BY station ORDER BY station"),
              (std::vector<std::string>{"0501|" + std::to_string(kRecords),
                                        "0502|" + std::to_string(kRecords)}))
        << "the killed call's station read whole, every record once";
    // Three calls were made, but the round counts stations, so the total is 2.
    const Result rounds = Skz({"queue", "night", "--rounds", "--db", db});
    EXPECT_NE(rounds.out.find("2 stations, 2 read, 0 not read"), std::string::npos) << rounds.out;
}

TEST_F(Fleet, TheListIsUpdatedInPlaceAndAPinnedStationWaitsForItsCollector) {
    StationSim east({"--records", "2", "--dial-delay-ms", "20"});
    StationSim west({"--records", "2", "--dial-delay-ms", "20"});
    LoadQueue(3);
    QFile file(work.filePath("stations.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // WriteOnly has emptied the old list of 0501 to 0503. Against it, 0504 is new, 0501 and 0503
    // are kept, the latter now pinned to west, and 0502 is removed.
    file.write("name,phone,collector\nStation 1,0501,\nStation 3,0503,west\nStation 4,0504,\n");
    file.close();
    const Result load = Skz({"queue", "night", "--stations", "stations.csv", "--db", db});
    EXPECT_EQ(load.status, 0) << load.err;
    EXPECT_NE(load.out.find("3 stations (1 new, 2 kept, 1 removed)"), std::string::npos)
        << load.out;

    // The sweep exits with 0 although 0503 is still waiting: it doesn't stay for a station only
    // another collector may call.
    const Result first = Skz(SweepArgs("east", {&east}));
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Occurrences(east.Received(), "ATD"), 2u) << "not the station pinned to west";
    const Result waiting = Skz({"queue", "night", "--db", db});
    EXPECT_NE(waiting.out.find("done 2, failed 0, waiting 1, in progress 0"), std::string::npos)
        << waiting.out;

    const Result second = Skz(SweepArgs("west", {&west}));
    EXPECT_EQ(second.status, 0) << second.err;
    // The waiting station has kept round 1 open, so west joins it instead of being told that it
    // has ended.
    EXPECT_NE(second.err.find("round 1 joined"), std::string::npos) << second.err;
    EXPECT_EQ(Rows("SELECT phone, collector FROM sweep_calls ORDER BY phone"),
              (std::vector<std::string>{"0501|east", "0503|west", "0504|east"}));
}

TEST_F(Fleet, TheRoundsSayWhichStationsWereNotReadAndWhy) {
    StationSim sim({"--busy-number", "0502", "--dial-delay-ms", "20"});
    LoadQueue(2);
    // One retry means two calls to the busy number. Exit status 1 tells that the sweep ran but a
    // station was left unread.
    const Result run = Skz(SweepArgs("east", {&sim}, {"--retries", "1", "--retry-after", "1"}));
    EXPECT_EQ(run.status, 1) << run.err;
    const Result rounds = Skz({"queue", "night", "--rounds", "--db", db});
    EXPECT_EQ(rounds.status, 0) << rounds.err;
    EXPECT_NE(rounds.out.find("2 stations, 1 read, 1 not read"), std::string::npos) << rounds.out;
    EXPECT_NE(rounds.out.find("\"Station 2\" (\"0502\"): failed after 2 calls: no-connection"),
              std::string::npos)
        << rounds.out;
    // Each of the two failed calls is listed with its collector and port, hence two matches on the
    // same link.
    EXPECT_EQ(Occurrences(rounds.out, "by \"east\" on " + sim.Link() + ": no-connection"), 2u)
        << rounds.out;

    // The modem link is still valid, so the refusal comes from the SQLite path alone. Status 2
    // sets it apart from the 1 of an unread station.
    const Result sqlite =
        Skz({"--port", QString::fromStdString(sim.Link()), "sweep", "--queue", "night", "--db",
             work.filePath("history.sqlite"), "--lock", work.filePath("sqlite.lock")});
    EXPECT_EQ(sqlite.status, 2);
    EXPECT_NE(sqlite.err.find("a queue lives in a PostgreSQL history"), std::string::npos)
        << sqlite.err;
}

} // namespace
} // namespace skz

// A main of its own is needed because the QCoreApplication has to exist before the tests run their
// processes.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // The cluster is released while the application object is still alive; left to static
    // destruction, it would outlive it. If no test created it, reset() does nothing.
    skz::Cluster().reset();
    return status;
}
